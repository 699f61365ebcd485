// The player's weapons: launcher cycles, arming at the ship, the flight of
// shots, missiles and volley shots, their removal, and their drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/zoDraw.h"
#include "engine/zoSystem.h"
#include "game/hits.h"
#include "game/resets.h"
#include "game/weapons.h"
#include "layout/layout.h"
#include "platform/headless/headless_audio.h"
#include "tests/game_fixture.h"
#include "world/sprite_handles.h"
#include "world/tables_park.h"
#include "world/tables_powerup.h"
#include "world/tables_ship.h"
#include "world/tables_weapons.h"

namespace {

using game_test::NewGameTest;
using game_test::Near;
using game_test::PixelAt;

// Shifts the fixed test coordinates with the layout: horizontally by how far the field's left edge
// sits from 140, vertically by the layout's extra height.
const int32_t Dx = Layout.FieldLeft - 140;
const int32_t Dy = Layout.ExtraHeight;
// The ship's top-left corner in every test, moved with the layout.
const int32_t Sx = 290 + Dx;
const int32_t Sy = 300 + Dy;

// Every weapons test starts from a fresh game with a 64 frames-per-second step and the ship placed
// just past its Sx, Sy corner.
class WeaponsTest : public NewGameTest {
 protected:
  void SetUp() override {
    NewGameTest::SetUp();
    // At 1/64 s per frame, a missile clock that runs 20 per second advances 20 / 64 = 0.3125 per
    // move, as the clock test expects.
    FrameDelta = 1.0f / 64.0f;
    // The 0.75 fraction makes rounding and truncation disagree, so records expected at Sx rather
    // than Sx + 1 show that arming drops the fraction.
    Ship.x = static_cast<float>(Sx) + 0.75f;  // arming truncates
    Ship.y = static_cast<float>(Sy) + 0.75f;
  }
  // Powered and fast shots are switched as one, so each case has both upgrades on or both off.
  static void SetPowered(bool on) { PoweredShotsFlag = FastShotsFlag = on ? 1 : 0; }
  // Counts every play of the shot slot in the headless sound log since the game began; callers
  // take differences before and after an action.
  static int32_t ShotSounds() {
    int32_t n = 0;
    for (const plat::headless::SoundOp& op : plat::headless::SoundOps()) {
      n += op.kind == plat::headless::SoundPlay && op.slot == SndShot;
    }
    return n;
  }
  // Sums the active field over the first count records, so one active record adds one.
  static int32_t Active(const ShotRecord* table, int32_t count) {
    int32_t n = 0;
    for (int32_t i = 0; i < count; i++) n += table[i].active;
    return n;
  }
  static int32_t ActiveMissiles() {
    int32_t n = 0;
    for (const MissileRecord& m : Missiles) n += m.active;
    return n;
  }
};

// Each launcher arms one step after every period calls and its counter returns to 0 after period ×
// steps calls. Main, for example, arms at calls 4, 8, …, 100 and uses slots 1 to 25, while slot 0
// of each ring stays idle.
TEST_F(WeaponsTest, LaunchersArmOneStepEveryFewCallsAndStartOver) {
  struct Case {
    const char* name;
    void (*fire)();
    int32_t launcher;
    std::function<int32_t()> active;
    int32_t period, steps;
    int32_t perStep;     // records armed by one step, unpowered
    int32_t soundsPerStep;
    std::vector<int32_t> neverArmed;  // slot 0 of every ring or group
  };
  const Case cases[] = {
      {"main", FireMainShot, LauncherMain, [] { return Active(MainShots, MainShotCount); }, 4, 25, 1, 1, {0}},
      {"triple", FireTripleShot, LauncherTriple, [] { return Active(TripleShots, TripleShotCount); }, 4, 25, 1, 1,
       {0}},
      {"spread", FireSpreadShot, LauncherSpread, [] { return Active(SpreadShots, SpreadShotCount); }, 4, 25, 6, 1,
       {0, 26, 52, 78, 104, 130}},
      {"missiles", FireMissiles, LauncherMissiles, ActiveMissiles, 3, 49, 2, 0, {100, 150}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetPlayerTables();
    const int32_t sounds = ShotSounds();
    // Integer division gives the steps taken so far: for spread at call 7, 7 / 4 × 6 = 6 records;
    // for missiles at call 7, 7 / 3 × 2 = 4.
    for (int32_t call = 1; call <= c.period * c.steps; call++) {
      c.fire();
      ASSERT_EQ(c.active(), call / c.period * c.perStep) << "call " << call;
    }
    // After period × steps calls the cycle is complete, and the counter must be back at its start.
    EXPECT_EQ(LauncherCounters[c.launcher], 0);
    // Missiles have soundsPerStep 0, so a missile step plays no shot sound, while every shot step
    // plays one sound.
    EXPECT_EQ(ShotSounds() - sounds, c.steps * c.soundsPerStep);
    for (int32_t i : c.neverArmed) {
      // Picks the table that belongs to the launcher under test; the slots listed in neverArmed
      // are checked in that table only.
      const bool armed = c.launcher == LauncherMissiles ? Missiles[i].active != 0
                         : c.launcher == LauncherSpread ? SpreadShots[i].active != 0
                         : c.launcher == LauncherTriple ? TripleShots[i].active != 0
                                                        : MainShots[i].active != 0;
      EXPECT_FALSE(armed) << i;
    }
    // The next cycle finds every record still flying: nothing is armed, no sound.
    for (int32_t call = 0; call < c.period; call++) c.fire();
    // A full cycle's worth of records stays active because nothing moves them between calls, so
    // the extra period of calls finds every slot busy.
    EXPECT_EQ(c.active(), c.steps * c.perStep);
    EXPECT_EQ(ShotSounds() - sounds, c.steps * c.soundsPerStep);
  }
}

// A volley step arms one group of five records every third call. The 48 calls give 16 steps but
// only 15 groups are seen, so one step arms nothing.
TEST_F(WeaponsTest, VolleyFiresGroupsOneToSevenThenZeroThenOneToSevenIn48Calls) {
  std::vector<int32_t> groups;
  for (int32_t call = 1; call <= 48; call++) {
    FireVolley();
    int32_t armed = 0;
    for (int32_t i = 0; i < VolleyShotCount; i++) {
      if (!VolleyShot[i].active) continue;
      // The group is the record index over five, taken from the first active record found.
      if (armed++ == 0) groups.push_back(i / 5);
      // Clearing the record lets its group arm again when its turn comes back, because arming
      // skips records that are already active.
      VolleyShot[i].active = 0;  // let every group be idle again
    }
    if (armed != 0) {
      // Any call that arms something arms exactly five records, and only a call divisible by three
      // does so.
      EXPECT_EQ(armed, 5) << "call " << call;
      EXPECT_EQ(call % 3, 0) << "call " << call;
    }
  }
  EXPECT_EQ(groups, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(LauncherCounters[LauncherVolley], 0);
}

// Shots forward of the ship move up by yStep each frame. Straight-back and fan shots of the spread
// move down. Side records move sideways by xStep, away from the centre.
TEST_F(WeaponsTest, ArmingPlacesRecordsAtTheShipAndTheFirstMoveSpreadsThem) {
  struct Rec {
    int32_t index;
    int32_t x, y;         // relative to the ship's truncated corner
    int32_t xStep, yStep;
    // Worked example for powered main record 29: it starts at (-15, -38) with steps (4, 20) and
    // after one frame is at (-15 - 4, -38 - 20) = (-19, -58).
    int32_t movedX, movedY;  // after one frame of flight
  };
  struct Case {
    const char* name;
    bool powered;
    std::function<void()> arm;
    ShotRecord* table;
    int32_t count;
    void (*move)(int32_t);
    std::vector<Rec> armed;  // every other record stays idle
    std::vector<int32_t> flashes;
  };
  // The indices are slot 3 of each ring of 26 (3, 29, 55), and the spread uses six such rings.
  const auto main = [] { ArmMainShot(3, 29, 55); };
  const auto triple = [] { ArmTripleShot(3, 29, 55); };
  const auto spread = [] { ArmSpreadShot(3, 29, 55, 81, 107, 133); };
  const Case cases[] = {
      {"main", false, main, MainShots, MainShotCount, MoveMainShot, {{3, 0, -38, 0, 10, 0, -48}}, {FlashMain}},
      {"main powered", true, main, MainShots, MainShotCount, MoveMainShot,
       {{3, 0, -38, 0, 20, 0, -58}, {29, -15, -38, 4, 20, -19, -58}, {55, 15, -38, 4, 20, 19, -58}},
       {FlashMain}},
      {"triple", false, triple, TripleShots, TripleShotCount, MoveTripleShot, {{3, 0, -38, 0, 10, 0, -48}},
       {FlashTriple}},
      {"triple powered", true, triple, TripleShots, TripleShotCount, MoveTripleShot,
       {{3, 0, -38, 0, 20, 0, -58}, {29, -30, -38, 6, 20, -36, -58}, {55, 30, -38, 6, 20, 36, -58}},
       {FlashTriple}},
      {"spread", false, spread, SpreadShots, SpreadShotCount, MoveSpreadShot,
       {{3, 0, -38, 0, 10, 0, -48},
        {29, -15, 28, 2, 10, -17, 38},
        {55, -15, 28, 1, 10, -16, 38},
        {81, 0, 28, 0, 10, 0, 38},
        {107, 15, 28, 1, 10, 16, 38},
        {133, 15, 28, 2, 10, 17, 38}},
       {FlashSpread, FlashMain}},
      {"spread powered", true, spread, SpreadShots, SpreadShotCount, MoveSpreadShot,
       {{3, 0, -38, 0, 20, 0, -58},
        {29, -15, 28, 4, 20, -19, 48},
        {55, -15, 28, 2, 20, -17, 48},
        {81, 0, 28, 0, 20, 0, 48},
        {107, 15, 28, 2, 20, 17, 48},
        {133, 15, 28, 4, 20, 19, 48}},
       {FlashSpread, FlashMain}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetPlayerTables();
    SetPowered(c.powered);
    const int32_t sounds = ShotSounds();
    c.arm();
    EXPECT_EQ(ShotSounds() - sounds, 1);
    // Unpowered main and triple shots arm only the centre-ring record; the other ring indices
    // passed in stay idle.
    EXPECT_EQ(Active(c.table, c.count), static_cast<int32_t>(c.armed.size()));
    // Exactly the flashes listed for the case are raised, and every other flash flag stays 0.
    for (int32_t f = 0; f < FlashCount; f++) {
      const bool raised = std::find(c.flashes.begin(), c.flashes.end(), f) != c.flashes.end();
      EXPECT_EQ(MuzzleFlashFlags[f], raised ? 1 : 0) << "flash " << f;
    }
    for (const Rec& r : c.armed) {
      SCOPED_TRACE(r.index);
      const ShotRecord& s = c.table[r.index];
      EXPECT_EQ(s.active, 1);
      EXPECT_EQ(s.x, Sx + r.x);
      EXPECT_EQ(s.y, Sy + r.y);
      EXPECT_EQ(s.xStep, r.xStep);
      EXPECT_EQ(s.yStep, r.yStep);
    }
    // Moves every slot of the table for one frame, including idle ones.
    for (int32_t i = 0; i < c.count; i++) c.move(i);
    for (const Rec& r : c.armed) {
      SCOPED_TRACE(r.index);
      EXPECT_EQ(c.table[r.index].x, Sx + r.movedX);
      EXPECT_EQ(c.table[r.index].y, Sy + r.movedY);
    }
  }
}

// A busy record is left where it is and gives no sound or flash, yet the powered side records are
// still armed and the beam is still told to follow.
TEST_F(WeaponsTest, BusyRecordsAreSkippedWithoutSoundOrFlash) {
  SetPowered(true);
  // The fields are x, y, xStep, yStep, active, so the centre record is already flying at (100,
  // 200).
  MainShots[3] = ShotRecord{100, 200, 0, 10, 1};
  const int32_t sounds = ShotSounds();
  ArmMainShot(3, 29, 55);
  EXPECT_EQ(MainShots[3].x, 100);
  EXPECT_EQ(MainShots[3].y, 200);
  EXPECT_EQ(ShotSounds(), sounds);
  EXPECT_EQ(MuzzleFlashFlags[FlashMain], 0);
  EXPECT_EQ(MainShots[29].active, 1) << "the side records are armed on their own";
  EXPECT_EQ(MainShots[55].active, 1);
  for (const BeamSegmentRecord& segment : BeamSegments) EXPECT_EQ(segment.follow, 1);

  // Spread: a busy straight-back record raises no main-shot flash.
  SpreadShots[81].active = 1;
  // Only the straight-back record 81 is busy here, so the spread's own flash is still raised.
  ArmSpreadShot(3, 29, 55, 81, 107, 133);
  EXPECT_EQ(MuzzleFlashFlags[FlashSpread], 1);
  EXPECT_EQ(MuzzleFlashFlags[FlashMain], 0);
}

// Unpowered main shots, triple shots in either mode and powered spread shots leave every beam
// segment's follow flag at 0; only the powered main shot sets it.
TEST_F(WeaponsTest, BeamFollowsOnlyAfterAPoweredMainShot) {
  ArmMainShot(1, 27, 53);
  ArmTripleShot(1, 27, 53);
  SetPowered(true);
  ArmTripleShot(2, 28, 54);
  ArmSpreadShot(1, 27, 53, 79, 105, 131);
  for (const BeamSegmentRecord& segment : BeamSegments) ASSERT_EQ(segment.follow, 0);
  ArmMainShot(2, 28, 54);
  for (const BeamSegmentRecord& segment : BeamSegments) EXPECT_EQ(segment.follow, 1);
}

// With a period of 4, the 12 calls arm at calls 4, 8 and 12. That gives three unpowered shots, or
// nine powered ones over three rings.
TEST_F(WeaponsTest, MainShotColumnsUnpoweredAndPowered) {
  // A held key for 12 frames: one launcher call and one frame of flight each.
  struct Case {
    bool powered;
    int32_t gap;    // between shots of a column
    int32_t drift;  // sideways px per frame of the side columns
    int32_t shots;
  };
  for (const Case& c : {Case{false, 40, 0, 3}, Case{true, 80, 4, 9}}) {
    SCOPED_TRACE(c.powered);
    ResetPlayerTables();
    SetPowered(c.powered);
    for (int frame = 0; frame < 12; frame++) {
      FireMainShot();
      for (int32_t i = 0; i < MainShotCount; i++) MoveMainShot(i);
    }
    EXPECT_EQ(Active(MainShots, MainShotCount), c.shots);
    // Slot 1 is armed four calls before slot 2, so it is four yStep moves higher: 4 × 10 = 40
    // unpowered, 4 × 20 = 80 powered.
    EXPECT_EQ(MainShots[2].y - MainShots[1].y, c.gap);
    EXPECT_EQ(MainShots[3].y - MainShots[2].y, c.gap);
    if (c.powered) {
      // Slot 1 was armed at the fourth call and has flown 9 frames.
      EXPECT_EQ(MainShots[27].x, Sx - 15 - 9 * c.drift);
      EXPECT_EQ(MainShots[53].x, Sx + 15 + 9 * c.drift);
      EXPECT_EQ(MainShots[27].y, MainShots[1].y);
    }
  }
}

// Unpowered arming takes only the last two records given; powered takes all four. Groups 0 and 2
// start 12 px right of the corner, groups 1 and 3 start 28 px right, and all start 10 px down.
TEST_F(WeaponsTest, MissilesArmTwoUnpoweredFourPoweredAtTheNose) {
  struct Case {
    bool powered;
    std::vector<int32_t> armed;
  };
  for (const Case& c : {Case{false, {103, 153}}, Case{true, {3, 53, 103, 153}}}) {
    SCOPED_TRACE(c.powered);
    ResetPlayerTables();
    SetPowered(c.powered);
    ArmMissiles(3, 53, 103, 153);
    EXPECT_EQ(ActiveMissiles(), static_cast<int32_t>(c.armed.size()));
    for (int32_t i : c.armed) {
      EXPECT_EQ(Missiles[i].active, 1) << i;
      EXPECT_EQ(Missiles[i].x, Sx + ((i / 50) % 2 == 0 ? 12 : 28)) << i;
      EXPECT_EQ(Missiles[i].y, Sy + 10) << i;
      EXPECT_EQ(Missiles[i].phase, 0.0f) << i;
    }
  }
}

// The cases show that A and B move as sideways mirror images. They drift out at 6 px, begin
// climbing at phase 4 and climb 6 px from phase 9. Their sideways step then shrinks through 0 at
// phase 13 and turns the other way. Past phase 22, C and D stay at 3 px sideways while A and B
// grow to 5.
TEST_F(WeaponsTest, MissileStepFollowsTheBandOfItsClock) {
  // FrameDelta 0 keeps the phase where the case puts it.
  FrameDelta = 0.0f;
  struct Case {
    int32_t record;  // 3 A, 53 B, 103 C, 153 D
    float phase;
    int32_t dx, dy;  // 0, 0: between bands, or past the last one
  };
  const Case cases[] = {
      {3, 0.0f, -6, 0},     {53, 0.0f, 6, 0},     {3, 3.0f, -6, 0},     {3, 3.5f, 0, 0},
      {3, 4.0f, -6, -3},    {53, 6.0f, 6, -3},    {3, 9.0f, -6, -6},    {3, 10.0f, -3, -6},
      {53, 12.0f, 3, -6},   {3, 13.0f, 0, -6},    {3, 16.0f, 1, -6},    {53, 18.0f, -1, -6},
      {3, 21.0f, 2, -6},    {103, 21.0f, 2, -6},  {153, 19.0f, -2, -6}, {3, 21.5f, 0, 0},
      {103, 21.5f, 0, 0},   {3, 22.0f, 3, -6},    {103, 22.0f, 3, -6},  {3, 25.0f, 4, -6},
      {103, 25.0f, 3, -6},  {53, 27.0f, -4, -6},  {153, 27.0f, -3, -6}, {3, 28.0f, 5, -6},
      {103, 28.0f, 3, -6},  {3, 200.0f, 5, -6},   {53, 200.0f, -5, -6}, {3, 200.5f, 0, 0},
      {103, 200.5f, 3, -6}, {153, 250.0f, -3, -6}, {103, 250.5f, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "record " << c.record << " phase " << c.phase);
    // The fields are x, y, phase, active.
    Missiles[c.record] = MissileRecord{200, 300, c.phase, 1};
    MoveMissile(c.record);
    EXPECT_EQ(Missiles[c.record].x, 200 + c.dx);
    EXPECT_EQ(Missiles[c.record].y, 300 + c.dy);
    EXPECT_EQ(Missiles[c.record].active, 1);
  }
}

// A missile is removed only once its y goes above -60. From -54 a step of 6 reaches exactly -60
// and keeps it; the next step reaches -66 and removes it.
TEST_F(WeaponsTest, MissileClockRunsTwentyASecondAndTheTopEdgeRemovesIt) {
  Missiles[3] = MissileRecord{200, 300, 0.0f, 1};
  MoveMissile(3);
  EXPECT_EQ(Missiles[3].phase, 0.3125f);

  FrameDelta = 0.0f;
  Missiles[3] = MissileRecord{200, -54, 100.0f, 1};
  MoveMissile(3);
  EXPECT_EQ(Missiles[3].y, -60);
  EXPECT_EQ(Missiles[3].active, 1);
  MoveMissile(3);
  EXPECT_EQ(Missiles[3].active, 0);
  EXPECT_EQ(Missiles[3].x, ShotGoneX);
  EXPECT_EQ(Missiles[3].y, ShotGoneY);
  // Removal also sends the record to the ShotGone place and resets its clock, so a re-armed
  // missile starts at phase 0.
  EXPECT_EQ(Missiles[3].phase, 0.0f);

  // Idle records do not move.
  Missiles[4] = MissileRecord{200, 300, 0.0f, 0};
  MoveMissile(4);
  EXPECT_EQ(Missiles[4].x, 200);
}

// Up-moving shots are removed once y goes above -60: from -50 a step of 10 reaches -60 and stays,
// while from -51 it reaches -61 and goes. The spread's down-moving records go once y passes the
// screen height: from h - 10 they reach h and stay, from h - 9 they reach h + 1.
TEST_F(WeaponsTest, ShotsLeaveAtTheTopAndTheScreenBottom) {
  const int32_t h = Layout.ScreenHeight;
  struct Case {
    const char* name;
    ShotRecord* table;
    void (*move)(int32_t);
    int32_t record;
    int32_t y;
    bool removed;
  };
  const Case cases[] = {
      {"main at -60", MainShots, MoveMainShot, 5, -50, false},
      {"main above -60", MainShots, MoveMainShot, 5, -51, true},
      {"main side ring above -60", MainShots, MoveMainShot, 31, -51, true},
      {"triple at -60", TripleShots, MoveTripleShot, 57, -50, false},
      {"triple above -60", TripleShots, MoveTripleShot, 57, -51, true},
      {"spread forward above -60", SpreadShots, MoveSpreadShot, 5, -51, true},
      {"spread back at the bottom", SpreadShots, MoveSpreadShot, 83, h - 10, false},
      {"spread back below the bottom", SpreadShots, MoveSpreadShot, 83, h - 9, true},
      {"spread fan below the bottom", SpreadShots, MoveSpreadShot, 135, h - 9, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The record has xStep 2 and yStep 10, is active and sits at x 200, so only y decides removal.
    c.table[c.record] = ShotRecord{200, c.y, 2, 10, 1};
    c.move(c.record);
    EXPECT_EQ(c.table[c.record].active, c.removed ? 0 : 1);
    if (c.removed) {
      EXPECT_EQ(c.table[c.record].x, ShotGoneX);
      EXPECT_EQ(c.table[c.record].y, ShotGoneY);
    }
  }
}

// Angles grow clockwise with y pointing down. Record 0 is at 20 degrees and moves (30 cos 20°, 30
// sin 20°) = (28.19, 10.26), which truncates to (28, 10).
TEST_F(WeaponsTest, VolleyShotsFlyTheirTenDegreeDirections) {
  // Record i flies at 70 + 10 (i - 5) degrees, 30 px a frame, each step truncated.
  struct Case {
    int32_t record;
    int32_t dx, dy;
  };
  const Case cases[] = {
      {0, 28, 10},    // 20 degrees below the rightward direction
      {1, 25, 14},    // the angle is worked out in double and stored as float
      {7, 0, 30},     // straight down
      {16, -30, 0},   // left
      {25, 0, -30},   // straight up
      {34, 30, 0},    // right
      {36, 28, 10},   // group 7 overlaps group 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    ArmVolleyShot(c.record);
    const VolleyShotRecord& v = VolleyShot[c.record];
    EXPECT_EQ(v.x, Sx - 10);
    EXPECT_EQ(v.y, Sy - 10);
    // The speed is stored as -30 even though the records move 30 px along their angle.
    EXPECT_EQ(v.speed, -30);
    MoveVolleyShots();
    EXPECT_EQ(v.x, Sx - 10 + c.dx);
    EXPECT_EQ(v.y, Sy - 10 + c.dy);
    EXPECT_EQ(v.active, 1);
    // Clearing the record stops it from flying on when later cases call MoveVolleyShots again.
    VolleyShot[c.record].active = 0;
  }
}

// A volley shot stays while x is between -80 and the screen width and y between -80 and the screen
// height. Removed shots go to the ShotPark place, not the ShotGone place used by other shots.
TEST_F(WeaponsTest, VolleyShotsLeaveOnlyWhollyOffScreenAndReturnToTheIdlePlace) {
  const int32_t w = Layout.ScreenWidth, h = Layout.ScreenHeight;
  struct Case {
    const char* name;
    int32_t record;  // 34 flies right, 16 left, 25 up, 7 down
    int32_t x, y;
    bool removed;
  };
  const Case cases[] = {
      {"left at -80", 16, -50, 200, false},     {"left beyond -80", 16, -51, 200, true},
      {"right at the edge", 34, w - 30, 200, false}, {"right beyond", 34, w - 29, 200, true},
      {"top at -80", 25, 300, -50, false},      {"top beyond -80", 25, 300, -51, true},
      {"bottom at the edge", 7, 300, h - 30, false}, {"bottom beyond", 7, 300, h - 29, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reset leaves the chosen record as the only active volley shot.
    ResetPlayerTables();
    ArmVolleyShot(c.record);
    VolleyShot[c.record].x = c.x;
    VolleyShot[c.record].y = c.y;
    MoveVolleyShots();
    EXPECT_EQ(VolleyShot[c.record].active, c.removed ? 0 : 1);
    if (c.removed) {
      EXPECT_EQ(VolleyShot[c.record].x, ShotParkX);
      EXPECT_EQ(VolleyShot[c.record].y, ShotParkY);
    }
  }
}

// Three distinct flat colours, so a drawn pixel tells which flash picture lies there.
constexpr uint32_t SmallFlashColor = 0xF08000;
constexpr uint32_t LargeFlashColor = 0x00F0F0;
constexpr uint32_t MainFlashColor = 0xF000F0;

// Writes flat or patterned bitmaps into the sprite slots before each test so drawn pixels can be
// matched to a sprite, and starts from a cleared back buffer.
class WeaponsDrawTest : public WeaponsTest {
 protected:
  void SetUp() override {
    WeaponsTest::SetUp();
    // The small flash is 70 by 36, the large flash 124 by 70 and the main-shot flash 70 by 50.
    Picture("IMAGE/FLHST2.BMP", SprFlhst2, 70, 36, game_test::Flat(SmallFlashColor));
    Picture("IMAGE/FLHST22.BMP", SprFlhst22, 124, 70, game_test::Flat(LargeFlashColor));
    Picture("IMAGE/FLHST12.BMP", SprFlhst12, 70, 50, game_test::Flat(MainFlashColor));
    zoDraw::ClearBackBuffer();
  }
  // Writes the bitmap under Dir and then loads that file into the slot; the file must exist before
  // the swap.
  void Picture(const std::string& file, SpriteHandle slot, int w, int h, const game_test::PixelFn& fn) {
    game_test::WriteBmp(Dir + file, w, h, fn);
    zoDraw::SwapObject(file.c_str(), slot, 0);
  }
  // The picture's top-left corner is at (x, y): its colour there, nothing
  // just left of it or just above it.
  static void ExpectCorner(uint32_t color, int32_t x, int32_t y) {
    EXPECT_TRUE(Near(PixelAt(x, y), color)) << x << "," << y << " " << std::hex << PixelAt(x, y);
    EXPECT_FALSE(Near(PixelAt(x - 1, y), color)) << x - 1 << "," << y;
    EXPECT_FALSE(Near(PixelAt(x, y - 1), color)) << x << "," << y - 1;
  }
};

// A raised flash is drawn at fixed offsets from the ship while slot 0 of the triple and spread
// tables is idle. Drawing clears the flag, so a second draw leaves the buffer empty.
TEST_F(WeaponsDrawTest, FlashesShowWithTheFirstRecordIdleAndAreClearedOnce) {
  struct Place {
    uint32_t color;
    int32_t x, y;  // from the ship's corner
  };
  struct Case {
    const char* name;
    int32_t flash;
    bool powered;
    std::vector<Place> drawn;
  };
  const Case cases[] = {
      {"main", FlashMain, false, {{MainFlashColor, -5, -15}}},
      {"triple", FlashTriple, false, {{SmallFlashColor, -5, -15}}},
      {"triple powered", FlashTriple, true, {{LargeFlashColor, -32, -40}}},  // covers the small one
      {"spread", FlashSpread, false, {{SmallFlashColor, -5, -15}}},
      {"spread powered", FlashSpread, true, {{SmallFlashColor, -5, -15}, {LargeFlashColor, -32, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(TripleShots[0].active, 0);
    ASSERT_EQ(SpreadShots[0].active, 0);
    SetPowered(c.powered);
    MuzzleFlashFlags[c.flash] = 1;
    zoDraw::ClearBackBuffer();
    DrawShots();
    for (const Place& p : c.drawn) ExpectCorner(p.color, Sx + p.x, Sy + p.y);
    EXPECT_EQ(MuzzleFlashFlags[c.flash], 0);

    zoDraw::ClearBackBuffer();
    DrawShots();
    for (const Place& p : c.drawn) EXPECT_EQ(PixelAt(Sx + p.x, Sy + p.y), 0u) << "drawn once";
  }
}

// Two sheets are split into 60 px cells: 180 px gives three cells and 300 px gives five. Each
// spread ring draws its own cell, triple centres draw 30 px left of the record, and missile groups
// use different ray pictures.
TEST_F(WeaponsDrawTest, EachRingHasItsPictureAndOffset) {
  // Sheets coloured per 60-pixel cell, so the pixel tells the cell.
  const auto cellColor = [](int cell) { return static_cast<uint32_t>(0x202080 + 0x180000 * cell); };
  const auto cells = [&](int x, int) { return cellColor(x / 60); };
  Picture("IMAGE/SFLHV1.BMP", SprSflhv1, 180, 60, cells);
  Picture("IMAGE/SFLHV2.BMP", SprSflhv2, 300, 60, cells);
  Picture("IMAGE/FLW1_3.BMP", SprFlw1_3, 120, 60, game_test::Flat(0x30C030));
  Picture("IMAGE/SFLH7.BMP", SprSflh7, 60, 60, game_test::Flat(0xC03030));
  Picture("IMAGE/RAY1.BMP", SprRay1, 30, 30, game_test::Flat(0x3030C0));
  Picture("IMAGE/RAY2.BMP", SprRay2, 20, 20, game_test::Flat(0xC0C030));
  struct Case {
    const char* name;
    std::function<void()> place;  // one active record at (Sx, Sy)
    uint32_t color;
    int32_t x, y;  // picture corner from the record
  };
  // Puts one record active at the ship's corner with xStep 0 and yStep 10.
  const auto at = [](ShotRecord& s) { s = ShotRecord{Sx, Sy, 0, 10, 1}; };
  const auto missile = [](int32_t i) { Missiles[i] = MissileRecord{Sx, Sy, 0.0f, 1}; };
  const Case cases[] = {
      {"spread forward: third cell of its sheet", [&] { at(SpreadShots[1]); }, cellColor(2), 0, 0},
      {"spread far left: first cell", [&] { at(SpreadShots[27]); }, cellColor(0), 0, 0},
      {"spread straight back: third cell", [&] { at(SpreadShots[79]); }, cellColor(2), 0, 0},
      {"spread far right: fifth cell", [&] { at(SpreadShots[131]); }, cellColor(4), 0, 0},
      {"triple centre: wide, 30 left", [&] { at(TripleShots[1]); }, 0x30C030, -30, 0},
      {"main left ring", [&] { at(MainShots[27]); }, 0xC03030, 0, 0},
      {"missile A: 5 up and left", [&] { missile(1); }, 0x3030C0, -5, -5},
      {"missile D: at its place", [&] { missile(151); }, 0xC0C030, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetPlayerTables();
    c.place();
    zoDraw::ClearBackBuffer();
    DrawShots();
    ExpectCorner(c.color, Sx + c.x, Sy + c.y);
  }
}

TEST_F(WeaponsDrawTest, VolleyShotsAreDrawnWhereTheyLie) {
  Picture("IMAGE/FBOM1.BMP", SprFbom1, 80, 80, game_test::Flat(0x80C040));
  // The test places record 12 but never sets it active; its 80 by 80 picture is still expected at
  // (Sx, Sy) through (Sx + 79, Sy + 79).
  VolleyShot[12].x = Sx;
  VolleyShot[12].y = Sy;
  DrawVolleyShots();
  ExpectCorner(0x80C040, Sx, Sy);
  EXPECT_TRUE(Near(PixelAt(Sx + 79, Sy + 79), 0x80C040));
}

// Six records over the five tables, two of them in the volley table, so the result is a sum over
// records rather than one per table.
TEST_F(WeaponsTest, CountActivePlayerShotsTakesAllFiveTables) {
  EXPECT_EQ(CountActivePlayerShots(), 0);
  MainShots[77].active = 1;
  TripleShots[0].active = 1;
  SpreadShots[155].active = 1;
  Missiles[199].active = 1;
  VolleyShot[39].active = 1;
  VolleyShot[0].active = 1;
  EXPECT_EQ(CountActivePlayerShots(), 6);
}

}  // namespace
