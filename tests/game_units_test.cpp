// Formation units: spawning, the eleven movement patterns, leaving the screen,
// the pictures by kind, the explosion and the item it drops.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/game_rand.h"
#include "engine/zoDraw.h"
#include "engine/zoSystem.h"
#include "game/resets.h"
#include "game/units.h"
#include "layout/layout.h"
#include "platform/headless/headless_audio.h"
#include "tests/game_fixture.h"
#include "tests/picture_probe.h"
#include "world/sprite_handles.h"
#include "world/tables_park.h"
#include "world/tables_ship.h"
#include "world/tables_units.h"

namespace {

using game_test::GameTest;
using game_test::Near;
using game_test::PixelAt;
using picture_probe::BoundsOf;
using picture_probe::Box;
using picture_probe::CellColor;
using picture_probe::Nowhere;

// Horizontal play-field positions move with the field.
const float FieldX = static_cast<float>(Layout.FieldLeft);
const float ScreenW = static_cast<float>(Layout.ScreenWidth);
const float ScreenH = static_cast<float>(Layout.ScreenHeight);

int BomPlays() {
  int n = 0;
  for (const plat::headless::SoundOp& op : plat::headless::SoundOps()) {
    n += op.kind == plat::headless::SoundPlay && op.slot == SndBom;
  }
  return n;
}

class GameUnits : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ResetPlayerTables();
    FrameDelta = 0.25f;
  }

  // An active unit at a field position, every clock and speed zero.
  static FormationUnitRecord& Place(int32_t slot, float fieldX, float y) {
    FormationUnitRecord& u = FormationUnit[slot];
    u = FormationUnitRecord{};
    u.active = 1;
    u.x = FieldX + fieldX;
    u.y = y;
    return u;
  }
};

TEST_F(GameUnits, SpawnEntersAboveTheFieldWithFreshState) {
  FormationUnitRecord& u = FormationUnit[4];
  int minX = INT_MAX, maxX = INT_MIN, minType = INT_MAX, maxType = INT_MIN;
  float minVy = 1e9f, maxVy = -1e9f, minVx = 1e9f, maxVx = -1e9f;
  for (int i = 0; i < 6000; i++) {
    // Leftovers of an earlier flight, cut short off screen.
    u.active = 0;
    u.hit = 1;
    u.explosionFrame = 7;
    u.explosionLoops = 1;
    u.thrusterFrame = 9;
    u.phase = 33.0f;
    u.angle = 2.0f;
    u.circlingSpeed = 170.0f;
    SpawnFormationUnit(4, 999, 80);
    ASSERT_EQ(u.active, 1);
    ASSERT_EQ(u.hit, 0);
    ASSERT_EQ(u.explosionFrame, 0);
    ASSERT_EQ(u.explosionLoops, 0);
    ASSERT_EQ(u.thrusterFrame, 0);
    ASSERT_EQ(u.phase, 0.0f);
    ASSERT_EQ(u.angle, 0.0f);
    ASSERT_EQ(u.circlingSpeed, 170.0f);  // the circling patterns start with the old speed
    ASSERT_EQ(u.y, -80.0f);
    const int x = static_cast<int>(u.x - FieldX);
    ASSERT_EQ(static_cast<float>(x), u.x - FieldX);
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minType = std::min(minType, u.explosionType);
    maxType = std::max(maxType, u.explosionType);
    minVy = std::min(minVy, u.vy);
    maxVy = std::max(maxVy, u.vy);
    minVx = std::min(minVx, u.vx);
    maxVx = std::max(maxVx, u.vx);
  }
  EXPECT_EQ(minX, 0);
  EXPECT_EQ(maxX, 289);
  EXPECT_EQ(minType, 0);
  EXPECT_EQ(maxType, 3);
  EXPECT_EQ(minVy, 70.0f);
  EXPECT_EQ(maxVy, 139.0f);
  EXPECT_EQ(minVx, 20.0f);
  EXPECT_EQ(maxVx, 39.0f);

  // An active unit is left alone, and no random number is drawn for it.
  const FormationUnitRecord before = u;
  const uint32_t seed = GameRandState();
  SpawnFormationUnit(4, 0, 300);
  EXPECT_EQ(std::memcmp(&before, &u, sizeof u), 0);
  EXPECT_EQ(GameRandState(), seed);
}

struct PatternCase {
  const char* what;
  int32_t pattern;
  float phase, vx, vy;  // at the start; the unit starts at field x 100, y 100
  int32_t frames;       // of 0.25 s
  float dx, dy;         // expected move
  float endPhase, endVx, endVy;
};

TEST_F(GameUnits, PatternsMoveWithCurrentSpeedsThenSetNewOnes) {
  Ship.x = FieldX + 110.0f;
  const PatternCase cases[] = {
      {"0 falls at vy", 0, 0, 30, 100, 2, 0, 50, 0, 30, 100},
      // The first frame still uses the spawn's vx, then 50 px/s toward the ship.
      {"1 left of the ship", 1, 0, 30, 80, 1, 7.5f, 20, 0, 50, 80},
      {"1 then follows", 1, 0, 30, 80, 2, 20, 40, 0, -50, 80},
      {"1 right of the ship", 1, 0, 60, 80, 1, 15, 20, 0, -50, 80},
      {"1 on the ship's column keeps vx", 1, 0, 40, 0, 1, 10, 0, 0, 40, 0},
      {"2 right half", 2, 0, 32, 40, 1, 8, 10, 2.5f, 32, 40},
      {"2 at exactly 20 goes right and back", 2, 17.5f, 32, 40, 1, 0, 10, 20, 32, 40},
      {"2 left half", 2, 20, 32, 40, 1, -8, 10, 22.5f, 32, 40},
      {"2 at 40 still left", 2, 37.5f, 32, 40, 1, -8, 10, 40, 32, 40},
      {"2 between 40 and 41 rests", 2, 38, 32, 40, 1, 0, 10, 40.5f, 32, 40},
      {"2 from 41 back to 0", 2, 38.5f, 32, 40, 1, 0, 10, 0, 32, 40},
      {"3 fixed fall, spawn vx first", 3, 0, 20, 100, 1, 5, 30, 2.5f, 10, 100},
      {"3 band edge 20", 3, 17.5f, 10, 100, 1, 2.5f, 30, 20, 10, 100},
      {"3 gap keeps vx", 3, 18, 12, 100, 1, 3, 30, 20.5f, 12, 100},
      {"3 band 21", 3, 18.5f, 10, 100, 1, 2.5f, 30, 21, 15, 100},
      {"3 last band", 3, 377.5f, 180, 100, 1, 45, 30, 380, 180, 100},
      {"3 wraps at 381 keeping vx", 3, 378.5f, 180, 100, 1, 45, 30, 0, 180, 100},
      {"4 mirrors 3", 4, 0, 20, 100, 1, -5, 30, 2.5f, 10, 100},
      {"5 first band", 5, 0, 30, 100, 1, 7.5f, 25, 10, 0, 220},
      {"5 band 91", 5, 81, 180, 220, 1, 45, 55, 91, 90, 0},
      {"5 wraps at 201", 5, 191, 90, 0, 1, 22.5f, 0, 0, 90, 0},
      {"6 mirrors 5", 6, 81, 180, 220, 1, -45, 55, 91, 90, 0},
      {"7 band 11..20", 7, 0, 30, 100, 1, 7.5f, 25, 20, 40, 280},
      {"7 turns back up", 7, 90, 180, 120, 1, 45, 30, 110, 0, -90},
      {"7 climbs away", 7, 240, -240, -220, 1, -60, -55, 260, -240, -220},
      {"7 wraps at 261", 7, 241, -240, -220, 1, -60, -55, 0, -240, -220},
      {"8 mirrors 7", 8, 240, -240, -220, 1, 60, -55, 260, -240, -220},
      {"outside 0..10 does not move", 11, 5, 30, 100, 1, 0, 0, 5, 30, 100},
      {"negative pattern does not move", -1, 5, 30, 100, 1, 0, 0, 5, 30, 100},
  };
  for (const PatternCase& c : cases) {
    SCOPED_TRACE(c.what);
    FormationUnitRecord& u = Place(2, 100, 100);
    u.phase = c.phase;
    u.vx = c.vx;
    u.vy = c.vy;
    for (int32_t f = 0; f < c.frames; f++) MoveFormationUnit(2, c.pattern, 80, 80);
    EXPECT_EQ(u.active, 1);
    EXPECT_EQ(u.x, FieldX + 100 + c.dx);
    EXPECT_EQ(u.y, 100 + c.dy);
    EXPECT_EQ(u.phase, c.endPhase);
    EXPECT_EQ(u.vx, c.endVx);
    EXPECT_EQ(u.vy, c.endVy);
  }
}

TEST_F(GameUnits, IdleUnitDoesNotMove) {
  FormationUnitRecord& u = Place(3, 100, 100);
  u.active = 0;
  u.vy = 100;
  MoveFormationUnit(3, 0, 80, 80);
  EXPECT_EQ(u.y, 100.0f);
  EXPECT_EQ(u.x, FieldX + 100);
}

TEST_F(GameUnits, CurveUnitIsParkedOncePastTheBottomMargin) {
  FrameDelta = 1.0f / 64;
  SpawnFormationUnit(3, 0, 80);
  FormationUnitRecord& u = FormationUnit[3];
  u.x = FieldX + 100;  // clear of the right edge whatever the draw
  u.vy = 70;           // the curve ignores the spawn's fall speed
  int32_t frames = 0;
  float lastVx = 0;
  while (u.active == 1 && frames < 1000) {
    lastVx = u.vx;
    MoveFormationUnit(3, 3, 80, 80);
    frames++;
  }
  // 120 px/s from -80 until past the bottom margin: 342 frames (5.34 s) on a
  // 480-pixel screen, drifting sideways at 20 px/s by then (30 on a taller one).
  EXPECT_EQ(frames, static_cast<int32_t>((ScreenH + 160) / 1.875f) + 1);
  EXPECT_EQ(lastVx, ScreenH <= 480 ? 20.0f : 30.0f);
  EXPECT_EQ(u.x, ParkX);
  EXPECT_EQ(u.y, ParkY);
}

struct CircleCase {
  int32_t pattern;
  float dt;
  int32_t frames;
  float side;  // +1 pattern 9, -1 pattern 10
  bool halfTurn;
};

TEST_F(GameUnits, CirclingTakes360FramesPerTurnWhateverTheFrameTime) {
  const float step = 0.0174533f;
  const CircleCase cases[] = {
      {9, 1.0f / 64, 180, 1, true},  {9, 1.0f / 32, 180, 1, true}, {10, 1.0f / 64, 180, -1, true},
      {10, 1.0f / 32, 180, -1, true}, {9, 1.0f / 64, 360, 1, false}, {10, 1.0f / 64, 360, -1, false},
  };
  for (const CircleCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.pattern) + " dt " + std::to_string(c.dt) + " frames " +
                 std::to_string(c.frames));
    FrameDelta = c.dt;
    // Pattern 9 swings left of its start, 10 right of it; the right screen
    // edge has no margin, so each starts where its circle stays inside.
    const float x0 = !c.halfTurn ? ScreenW / 2 : c.side > 0 ? ScreenW - 20 : 20.0f;
    FormationUnitRecord& u = Place(9, 0, 50);
    u.x = x0;
    u.circlingSpeed = 170;
    for (int32_t f = 0; f < c.frames; f++) MoveFormationUnit(9, c.pattern, 100000, 100000);
    // Half a turn from angle 0 ends one diameter further down, one step aside;
    // the diameter grows with the frame time.
    const float speedStep = 170 * c.dt;
    const float diameter = speedStep / static_cast<float>(std::tan(step / 2));
    const float dx = c.halfTurn ? -c.side * speedStep : 0.0f;
    const float dy = c.halfTurn ? diameter : 0.0f;
    EXPECT_EQ(u.active, 1);
    EXPECT_NEAR(u.x, x0 + dx, 1.0f);
    EXPECT_NEAR(u.y, 50 + dy, 1.0f);
  }

  // The angle steps once per frame and wraps every 360 frames.
  FrameDelta = 1.0f / 60;
  for (int32_t pattern : {9, 10}) {
    SCOPED_TRACE(pattern);
    FormationUnitRecord& u = Place(9, 0, 50);
    u.x = ScreenW / 2;  // the circle stays clear of the right edge
    std::vector<int32_t> wraps;
    for (int32_t f = 1; f <= 1200; f++) {
      const float before = u.angle;
      MoveFormationUnit(9, pattern, 100000, 100000);
      if (std::fabs(u.angle) < std::fabs(before)) wraps.push_back(f);
    }
    ASSERT_GE(wraps.size(), 3u);
    for (size_t i = 1; i < wraps.size(); i++) EXPECT_EQ(wraps[i] - wraps[i - 1], 360);
  }
}

TEST_F(GameUnits, CirclingStartsWithTheSlotsLastSpeed) {
  FrameDelta = 0.25f;
  // Never used: the first frame after the spawn does not move.
  FormationUnitRecord& u = FormationUnit[10];
  u.circlingSpeed = 0;
  SpawnFormationUnit(10, 0, 80);
  u.x = FieldX + 200;
  const float x0 = u.x, y0 = u.y;
  MoveFormationUnit(10, 9, 80, 80);
  EXPECT_EQ(u.x, x0);
  EXPECT_EQ(u.y, y0);
  EXPECT_EQ(u.circlingSpeed, 170.0f);
  EXPECT_EQ(u.angle, 0.0f + 0.0174533f);
  MoveFormationUnit(10, 9, 80, 80);
  EXPECT_NEAR(u.x, x0 - 42.5f, 0.01f);

  // Re-spawned after a flight: the first frame already moves at 170 px/s.
  u.active = 0;
  SpawnFormationUnit(10, 0, 80);
  u.x = FieldX + 200;
  MoveFormationUnit(10, 10, 80, 80);
  EXPECT_EQ(u.x, FieldX + 200 + 42.5f);
  EXPECT_EQ(u.angle, -0.0174533f);
}

struct EdgeCase {
  const char* what;
  float x, y;  // x from the screen's left edge
  int32_t marginX, marginY;
  bool parked;
};

TEST_F(GameUnits, LeavesTheScreenBeyondItsMargins) {
  const EdgeCase cases[] = {
      {"right edge", ScreenW, 100, 80, 80, false},
      {"past the right edge", ScreenW + 0.5f, 100, 80, 80, true},
      {"left margin", -80, 100, 80, 80, false},
      {"past the left margin", -80.5f, 100, 80, 80, true},
      {"top margin", 200, -80, 80, 80, false},
      {"past the top margin", 200, -80.5f, 80, 80, true},
      {"bottom margin", 200, ScreenH + 80, 80, 80, false},
      {"past the bottom margin", 200, ScreenH + 80.5f, 80, 80, true},
      {"large unit high above", 200, -450, 240, 450, false},
      {"large unit past its top", 200, -450.5f, 240, 450, true},
      {"large unit far left", -240, 100, 240, 660, false},
      {"large unit below", 200, ScreenH + 660.5f, 240, 660, true},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (int32_t pattern : {0, 11}) {
      FormationUnitRecord& u = Place(6, 0, c.y);
      u.x = c.x;
      MoveFormationUnit(6, pattern, c.marginX, c.marginY);
      EXPECT_EQ(u.active, c.parked ? 0 : 1);
      EXPECT_EQ(u.x, c.parked ? ParkX : c.x);
      EXPECT_EQ(u.y, c.parked ? ParkY : c.y);
    }
  }

  // Idle units are tested too: one left on screen stays, one off it is parked.
  FormationUnitRecord& u = Place(6, 100, 100);
  u.active = 0;
  MoveFormationUnit(6, 0, 80, 80);
  EXPECT_EQ(u.y, 100.0f);
  u.y = -81;
  MoveFormationUnit(6, 0, 80, 80);
  EXPECT_EQ(u.y, ParkY);

  // A spawn higher than the margin is parked by its first move.
  FrameDelta = 0.0f;
  u.active = 0;
  SpawnFormationUnit(6, 0, 81);
  EXPECT_EQ(CountActiveFormationUnits(), 1);
  MoveFormationUnit(6, 0, 80, 80);
  EXPECT_EQ(u.active, 0);
  EXPECT_EQ(CountActiveFormationUnits(), 0);
}

struct LookCase {
  int32_t kind;
  SpriteHandle picture;
  int w, h;        // picture size
  int px, py;      // picture's offset from the unit's point
  int flames;      // 0, 1 or 2
  bool smallFlame; // ZFIRE1 rather than ZFIRE2
  int fx[2], fy;   // flames' offsets
};

TEST_F(GameUnits, EachKindDrawsItsFlamesThenItsPicture) {
  const SpriteHandle pictures[] = {SprSzak1, SprSzak2, SprSzak3, SprSzak4, SprSzak5,
                                   SprSzak6, SprSzak7, SprSzak8, SprSzak9, SprSzak10};
  const char* files[] = {"IMAGE/ZAKU/SZAK1.BMP", "IMAGE/ZAKU/SZAK2.BMP", "IMAGE/ZAKU/SZAK3.BMP",
                         "IMAGE/ZAKU/SZAK4.BMP", "IMAGE/ZAKU/SZAK5.BMP", "IMAGE/ZAKU/SZAK6.BMP",
                         "IMAGE/ZAKU/SZAK7.BMP", "IMAGE/ZAKU/SZAK8.BMP", "IMAGE/ZAKU/SZAK9.BMP",
                         "IMAGE/ZAKU/SZAK10.BMP"};
  const int sizes[][2] = {{60, 60},   {70, 80},   {80, 80},   {80, 80},   {80, 80},
                          {80, 80},   {240, 300}, {240, 300}, {240, 300}, {240, 440}};
  for (int i = 0; i < 10; i++) {
    picture_probe::PaintSheet(Dir, files[i], pictures[i], sizes[i][0], sizes[i][1], 1,
                              [i](int) { return CellColor(i, picture_probe::FamilyA); });
  }
  const auto smallFlame = [](int k) { return CellColor(k, picture_probe::FamilyB); };
  const auto bigFlame = [](int k) { return CellColor(k, picture_probe::FamilyC); };
  picture_probe::PaintSheet(Dir, "IMAGE/ZFIRE1.BMP", SprZfire1, 20, 70, 20, smallFlame);
  picture_probe::PaintSheet(Dir, "IMAGE/ZFIRE2.BMP", SprZfire2, 20, 70, 20, bigFlame);

  const LookCase cases[] = {
      {0, SprSzak1, 60, 60, 5, 10, 0, false, {0, 0}, 0},
      {1, SprSzak2, 70, 80, 0, 0, 1, true, {25, 0}, -40},
      {2, SprSzak3, 80, 80, 0, 0, 2, false, {5, 55}, -54},
      {3, SprSzak4, 80, 80, 0, 0, 2, false, {17, 43}, -38},
      {4, SprSzak5, 80, 80, 0, 0, 2, false, {12, 48}, -42},
      {5, SprSzak6, 80, 80, 0, 0, 0, false, {0, 0}, 0},
      {6, SprSzak6, 80, 80, 0, 0, 0, false, {0, 0}, 0},
      {7, SprSzak7, 240, 300, -80, -110, 2, false, {0, 60}, -115},
      {8, SprSzak8, 240, 300, -80, -110, 2, false, {0, 60}, -115},
      {9, SprSzak9, 240, 300, -80, -110, 2, false, {0, 60}, -115},
      {10, SprSzak10, 240, 440, -80, -180, 2, false, {-10, 70}, -185},
  };
  const int ux = Layout.FieldLeft + 140;
  const int uy = 200;
  for (const LookCase& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    FormationUnitRecord& u = Place(7, 140.5f, 200.75f);
    u.thrusterFrame = 19;
    zoDraw::ClearBackBuffer();
    DrawFormationUnit(7, c.kind);

    int index = 0;
    while (pictures[index] != c.picture) index++;
    EXPECT_EQ(BoundsOf(CellColor(index, picture_probe::FamilyA)), Box(ux + c.px, uy + c.py, c.w, c.h));
    const uint32_t flame = c.smallFlame ? smallFlame(19) : bigFlame(19);
    for (int k = 0; k < c.flames; k++) {
      const int fx = ux + c.fx[k], fy = uy + c.fy;
      EXPECT_TRUE(Near(PixelAt(fx, fy), flame)) << "flame " << k;
      EXPECT_FALSE(Near(PixelAt(fx - 1, fy), flame)) << "flame " << k;
      EXPECT_FALSE(Near(PixelAt(fx, fy - 1), flame)) << "flame " << k;
    }
    if (c.flames == 0) {
      EXPECT_EQ(BoundsOf(smallFlame(19)), Nowhere);
      EXPECT_EQ(BoundsOf(bigFlame(19)), Nowhere);
    }
    // Only kinds with thrusters run their flame frames; 19 is followed by 0.
    EXPECT_EQ(u.thrusterFrame, c.flames > 0 ? 0 : 19);
  }

  // A flame shows the unit's thruster frame.
  FormationUnitRecord& u = Place(7, 140, 200);
  u.thrusterFrame = 6;
  zoDraw::ClearBackBuffer();
  DrawFormationUnit(7, 1);
  EXPECT_TRUE(Near(PixelAt(ux + 25, uy - 40), smallFlame(6)));
  EXPECT_EQ(u.thrusterFrame, 7);

  // Kinds outside 0..10 draw nothing while the unit is whole.
  for (int32_t kind : {11, -1, INT_MAX}) {
    zoDraw::ClearBackBuffer();
    DrawFormationUnit(7, kind);
    EXPECT_TRUE(picture_probe::BlankScreen()) << kind;
  }
  EXPECT_EQ(u.thrusterFrame, 7);
}

struct BlastCase {
  int32_t type, frame;
  bool smallPieces;           // the bounds are those of the 40x40 pieces
  int left, top, right, bottom;  // from the unit's point
};

TEST_F(GameUnits, ExplosionPiecesSpreadWithTheFrame) {
  const auto big3 = [](int k) { return CellColor(k, picture_probe::FamilyA); };
  const auto big2 = [](int k) { return CellColor(k, picture_probe::FamilyB); };
  const auto small6 = [](int k) { return CellColor(k, picture_probe::FamilyC); };
  picture_probe::PaintSheet(Dir, "IMAGE/ZBAK3B.BMP", SprZbak3b, 80, 80, 10, big3);
  picture_probe::PaintSheet(Dir, "IMAGE/ZBAK2B.BMP", SprZbak2b, 80, 80, 10, big2);
  picture_probe::PaintSheet(Dir, "IMAGE/ZBAK6B.BMP", SprZbak6b, 40, 40, 10, small6);

  // The extreme pieces of each type, worked out by hand from their offsets.
  const BlastCase cases[] = {
      {0, 9, false, -34, -34, 154, 154},
      {1, 0, false, 0, 0, 100, 100},
      {2, 5, true, -15, -20, 95, 95},
      {3, 7, false, -22, -22, 142, 142},
  };
  const int ux = Layout.FieldLeft + 150;
  const int uy = 200;
  for (const BlastCase& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type));
    FormationUnitRecord& u = Place(8, 150, 200);
    u.hit = 1;
    u.explosionType = c.type;
    u.explosionFrame = c.frame;
    zoDraw::ClearBackBuffer();
    DrawFormationUnit(8, 0);
    uint32_t color = c.type <= 1 ? big3(c.frame) : big2(c.frame);
    if (c.smallPieces) color = small6(c.frame);
    EXPECT_EQ(BoundsOf(color),
              (picture_probe::Bounds{ux + c.left, uy + c.top, ux + c.right, uy + c.bottom}));
    if (c.smallPieces) {
      EXPECT_TRUE(Near(PixelAt(ux + 79, uy + 79), big2(c.frame)));
    }
    // The unit itself (a grey stand-in picture here) is not drawn while it burns.
    EXPECT_EQ(BoundsOf(game_test::OtherColor), Nowhere);
  }
}

TEST_F(GameUnits, ExplosionRunsTwentyFramesDropsOneItemAndParks) {
  FrameDelta = 1.0f / 64;
  FormationUnitRecord& u = Place(5, 100, 150);
  u.vx = 30;
  u.vy = 128;
  u.hit = 1;
  UnitItemRecord& item = UnitItem[5];
  const int bomBefore = BomPlays();
  std::vector<int> soundFrames;
  float itemX = 0;
  for (int frame = 1; frame <= 20; frame++) {
    SCOPED_TRACE(frame);
    MoveFormationUnit(5, 0, 80, 80);
    const float x = u.x, y = u.y;
    const int plays = BomPlays();
    DrawFormationUnit(5, 2);
    if (BomPlays() > plays) soundFrames.push_back(frame);
    if (frame == 1) {
      // Dropped where the unit burns; the unit stops (pattern 0 sets no speed).
      EXPECT_EQ(item.falling, 1);
      EXPECT_EQ(item.x, x + 20);
      EXPECT_EQ(item.y, y + 20);
      EXPECT_GE(item.fallSpeed, 110.0f);
      EXPECT_LE(item.fallSpeed, 269.0f);
      EXPECT_EQ(u.vx, 0.0f);
      EXPECT_EQ(u.vy, 0.0f);
      itemX = item.x;
    }
    if (frame == 6) u.hit = 1;  // hit again while it burns
    DrawUnitItem(5);
    MoveUnitItem(5);
    EXPECT_EQ(item.x, itemX);  // never dropped a second time
    if (frame < 20) {
      EXPECT_EQ(u.active, 1);
      EXPECT_EQ(u.hit, 1);
      EXPECT_EQ(u.y, 152.0f);  // moved in frame 1 only
    }
  }
  EXPECT_EQ(soundFrames, (std::vector<int>{1, 11}));
  EXPECT_EQ(BomPlays() - bomBefore, 2);
  EXPECT_EQ(u.active, 0);
  EXPECT_EQ(u.hit, 0);
  EXPECT_EQ(u.explosionFrame, 0);
  EXPECT_EQ(u.explosionLoops, 0);
  EXPECT_EQ(u.x, ParkX);
  EXPECT_EQ(u.y, ParkY);
}

TEST_F(GameUnits, ExplosionCutShortOffScreenDoesNotShortenTheNext) {
  FormationUnitRecord& u = Place(5, 100, ScreenH + 81);
  u.hit = 1;
  u.explosionLoops = 1;
  u.explosionFrame = 4;
  MoveFormationUnit(5, 0, 80, 80);
  ASSERT_EQ(u.active, 0);
  // The window is still open: the slot comes back before its explosion ended.
  SpawnFormationUnit(5, 0, 80);
  u.hit = 1;
  const int bomBefore = BomPlays();
  int frames = 0;
  while (u.active == 1 && frames < 100) {
    DrawFormationUnit(5, 0);
    frames++;
  }
  EXPECT_EQ(frames, 20);
  EXPECT_EQ(BomPlays() - bomBefore, 2);
}

TEST_F(GameUnits, ItemFallsFlashesWhenTakenAndParks) {
  picture_probe::PaintSheet(Dir, "IMAGE/COIN1.BMP", SprCoin1, 30, 30, 1,
                            [](int) { return CellColor(0, picture_probe::FamilyA); });
  const auto flash = [](int k) { return CellColor(k, picture_probe::FamilyB); };
  picture_probe::PaintSheet(Dir, "IMAGE/COINBK1.BMP", SprCoinbk1, 80, 80, 10, flash);

  Place(12, 100.5f, 80.25f);
  DropUnitItem(12);
  UnitItemRecord& item = UnitItem[12];
  ASSERT_EQ(item.falling, 1);
  EXPECT_EQ(item.x, FieldX + 120.5f);
  EXPECT_EQ(item.y, 100.25f);

  const int ix = Layout.FieldLeft + 120;
  zoDraw::ClearBackBuffer();
  DrawUnitItem(12);
  EXPECT_EQ(BoundsOf(CellColor(0, picture_probe::FamilyA)), Box(ix, 100, 30, 30));

  item.fallSpeed = 200;
  FrameDelta = 0.25f;
  MoveUnitItem(12);
  EXPECT_EQ(item.y, 150.25f);

  // Taken: 20 frames of flash centred on the coin, still falling.
  item.taken = 1;
  item.fallSpeed = 8;
  for (int frame = 0; frame < 20; frame++) {
    SCOPED_TRACE(frame);
    zoDraw::ClearBackBuffer();
    DrawUnitItem(12);
    if (frame < 19) {
      EXPECT_EQ(BoundsOf(flash(frame % 10)), Box(ix - 25, static_cast<int>(item.y) - 25, 80, 80));
      EXPECT_EQ(BoundsOf(CellColor(0, picture_probe::FamilyA)), Nowhere);
    }
    MoveUnitItem(12);
  }
  EXPECT_EQ(item.falling, 0);
  EXPECT_EQ(item.taken, 0);
  EXPECT_EQ(item.flashFrame, 0);
  EXPECT_EQ(item.flashLoops, 0);
  EXPECT_EQ(item.x, ParkX);
  EXPECT_EQ(item.y, ParkY);
}

TEST_F(GameUnits, ItemLeavesAtTheBottomEvenWhileFlashing) {
  UnitItemRecord& item = UnitItem[0];
  FrameDelta = 0.0f;
  item = UnitItemRecord{FieldX + 100, ScreenH, 200, 1, 0, 0, 0};
  MoveUnitItem(0);
  EXPECT_EQ(item.falling, 1);
  EXPECT_EQ(item.y, ScreenH);

  // Half a pixel lower, in the middle of its flash: parked at once, and the
  // flash runs out off screen.
  item = UnitItemRecord{FieldX + 100, ScreenH + 0.5f, 200, 1, 1, 0, 4};
  MoveUnitItem(0);
  EXPECT_EQ(item.falling, 0);
  EXPECT_EQ(item.x, ParkX);
  EXPECT_EQ(item.y, ParkY);
  EXPECT_EQ(item.taken, 1);
  int frames = 0;
  while (item.taken == 1 && frames < 100) {
    DrawUnitItem(0);
    MoveUnitItem(0);
    frames++;
  }
  EXPECT_EQ(frames, 16);

  // Parked again mid-flash and dropped anew: the next flash is whole.
  item.taken = 1;
  item.flashLoops = 1;
  item.flashFrame = 3;
  item.falling = 0;
  Place(0, 100, 100);
  DropUnitItem(0);
  EXPECT_EQ(item.flashLoops, 0);
  EXPECT_EQ(item.flashFrame, 0);
  EXPECT_EQ(item.taken, 0);
  item.taken = 1;
  frames = 0;
  while (item.taken == 1 && frames < 100) {
    DrawUnitItem(0);
    frames++;
  }
  EXPECT_EQ(frames, 20);

  // A falling item is not dropped again, and draws no random number.
  Place(0, 200, 50);
  DropUnitItem(0);
  const UnitItemRecord before = item;
  const uint32_t seed = GameRandState();
  Place(0, 10, 10);
  DropUnitItem(0);
  EXPECT_EQ(std::memcmp(&before, &item, sizeof item), 0);
  EXPECT_EQ(GameRandState(), seed);
}

TEST_F(GameUnits, SlotsOutsideTheTableDoNothing) {
  for (FormationUnitRecord& u : FormationUnit) u.hit = 1;  // every draw would explode
  for (UnitItemRecord& item : UnitItem) item.taken = 1;
  FormationUnitRecord units[FormationUnitCount];
  UnitItemRecord items[FormationUnitCount];
  std::memcpy(units, FormationUnit, sizeof units);
  std::memcpy(items, UnitItem, sizeof items);
  const int bomBefore = BomPlays();
  zoDraw::ClearBackBuffer();
  for (int32_t slot : {-1, FormationUnitCount, INT_MIN, INT_MAX}) {
    SpawnFormationUnit(slot, 0, 80);
    MoveFormationUnit(slot, 0, 80, 80);
    DrawFormationUnit(slot, 0);
    DropUnitItem(slot);
    DrawUnitItem(slot);
    MoveUnitItem(slot);
  }
  EXPECT_EQ(std::memcmp(units, FormationUnit, sizeof units), 0);
  EXPECT_EQ(std::memcmp(items, UnitItem, sizeof items), 0);
  EXPECT_EQ(BomPlays(), bomBefore);
  EXPECT_TRUE(picture_probe::BlankScreen());
}

}  // namespace
