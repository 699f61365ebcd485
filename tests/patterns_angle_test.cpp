// The angle families: aimed fans, spreads and rings, radial sweeps. The aim
// rule, hit boxes and screen edges, the fire schedules' counts, drawing, and
// the family tables themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/game_rand.h"
#include "engine/zoDraw.h"
#include "engine/zoSystem.h"
#include "layout/layout.h"
#include "patterns/fans.h"
#include "patterns/pool_core.h"
#include "patterns/pool_pass.h"
#include "patterns/pool_table.h"
#include "patterns/spreads.h"
#include "patterns/sweeps.h"
#include "tests/game_fixture.h"
#include "world/sprite_handles.h"
#include "world/tables_bosses.h"
#include "world/tables_park.h"
#include "world/tables_ship.h"

namespace {

// Pi is kept in double so that expected angles are computed more finely than the float angles
// stored in the records. Degree turns the tables' degree steps into radians, so 12 * Degree is one
// spread term.
constexpr double Pi = 3.14159265358979323846;
constexpr double Degree = Pi / 180.0;

// Horizontal play-field positions move with the layout's field.
float FieldX(float x) { return x + static_cast<float>(Layout.FieldLeft - 140); }
// Screen edges as floats, so that edge cases such as w + 0.5f compare directly against record
// coordinates without integer rounding.
float ScreenW() { return static_cast<float>(Layout.ScreenWidth); }
float ScreenH() { return static_cast<float>(Layout.ScreenHeight); }

// Returns a reference into the pool's own array, so the tests' writes land in the live records.
// There is no bounds check, so i must stay below PoolTable[pool].count.
AngleBullet& Rec(int32_t pool, int32_t i) { return AnglePool(pool)[i]; }

// Collects indexes in ascending order. Results can therefore be compared with Range() or with a
// literal vector without sorting.
std::vector<int32_t> ActiveRecords(int32_t pool) {
  std::vector<int32_t> active;
  for (int32_t i = 0; i < PoolTable[pool].count; i++) {
    if (Rec(pool, i).active != 0) active.push_back(i);
  }
  return active;
}

// Gives first .. first + count - 1. For example, Range(0, 7) is {0, 1, 2, 3, 4, 5, 6}, and a count
// of 0 gives an empty vector.
std::vector<int32_t> Range(int32_t first, int32_t count) {
  std::vector<int32_t> v;
  for (int32_t i = first; i < first + count; i++) v.push_back(i);
  return v;
}

// A record put in place by hand, standing still.
void Place(int32_t pool, int32_t i, float x, float y, int32_t active = 1) {
  // Angle and speed are zeroed so that MovePool leaves the record where it was put, even with a
  // non-zero FrameDelta. Any change in x or y then comes from parking, not from flight.
  AngleBullet& r = Rec(pool, i);
  r.x = x;
  r.y = y;
  r.angle = 0.0f;
  r.speed = 0.0f;
  r.active = active;
}

// Same direction of flight: equal up to whole turns.
::testing::AssertionResult SameDirection(double angle, double expected) {
  // std::remainder folds the difference into [-pi, pi]. So 3pi/2 and -pi/2, or an angle 2pi
  // larger, count as the same direction. The 1e-5 tolerance covers the float rounding of the
  // stored angle.
  const double d = std::remainder(angle - expected, 2.0 * Pi);
  if (std::fabs(d) < 1e-5) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << angle << " does not point along " << expected;
}

// Each test starts from reset modules and pools, a fixed random seed, zeroed sweep counters, and
// bosses and ship at known field positions. The aim and schedule expectations below depend on that
// fixed starting point.
class AnglePools : public ::testing::Test {
 protected:
  void SetUp() override {
    game_test::ResetEveryModule();
    GameSrand(7);
    ResetStagePools();
    ResetUnitPools();
    // The sweep schedules read and advance these counters. Zeroing them makes every sweep count
    // its calls from 0, which is what the per-call expectations assume.
    for (int32_t& counter : SweepStepCounters) counter = 0;
    // Value-initialised before setting x and y, so the boss's other fields carry nothing over from
    // an earlier test.
    Stage1Boss = BossRecord{};
    Stage1Boss.x = FieldX(110.0f);  // its muzzle axis x + 210 on the field's centre
    Stage1Boss.y = 10.0f;
    Stage2Boss = BossRecord{};
    Stage2Boss.x = FieldX(80.0f);
    Stage2Boss.y = 10.0f;
    Ship = ShipRecord{};
    Ship.x = FieldX(290.0f);
    // The ship's y is moved by the layout's extra height, so it keeps the same place relative to
    // the field on taller layouts.
    Ship.y = 390.0f + static_cast<float>(Layout.ExtraHeight);
    ShipAlive = 1;
    // A 1/64 s frame makes travel easy to trace. Speed 96 moves 1.5 px per frame and speed 110
    // moves 1.71875 px.
    FrameDelta = 1.0f / 64.0f;
  }

  // Puts the ship so that its aim point lies (dx, dy) from the muzzle.
  static void AimFrom(float muzzleX, float muzzleY, float aim, float dx, float dy) {
    // The aim value is subtracted on both axes, so the aim point is (Ship.x + aim, Ship.y + aim).
    // For example, with aim 15 and (dx, dy) = (0, 60), Ship.y ends up at muzzleY + 45.
    Ship.x = (muzzleX + dx) - aim;
    Ship.y = (muzzleY + dy) - aim;
  }
};

// ---- The aim rule -----------------------------------------------------------

struct AimCase {
  const char* where;  // of the aim point, seen from the muzzle
  float dx, dy;
  // In radians, with screen y growing downward: pi/2 points down, 3pi/2 points up, and angles
  // increase clockwise on screen.
  double direction;
};

// Each case puts the aim point at (dx, dy) from the muzzle. A zero offset is expected to give
// 3pi/2, the same direction as straight above.
const AimCase AimCases[] = {
    {"straight below", 0.0f, 60.0f, Pi / 2},
    {"straight above", 0.0f, -60.0f, 3 * Pi / 2},
    {"on the muzzle", 0.0f, 0.0f, 3 * Pi / 2},
    {"level, right", 60.0f, 0.0f, 0.0},
    {"level, left", -60.0f, 0.0f, Pi},
    {"below right", 50.0f, 50.0f, Pi / 4},
    {"above left", -50.0f, -50.0f, 5 * Pi / 4},
};

TEST_F(AnglePools, FanStreamLeavesAlongTheAimLineTurnedByItsOffset) {
  for (const AimCase& c : AimCases) {
    SCOPED_TRACE(c.where);
    // Reset before each case, so the spawn arms fresh records rather than finding a stream already
    // in flight.
    ResetStagePools();
    // This must match Stage1Fan03's muzzle, which is boss x + 205 - 120 at boss y + 100, and its
    // aim of 15. Otherwise the aim vector would not be (dx, dy).
    AimFrom((Stage1Boss.x + 205.0f) - 120.0f, Stage1Boss.y + 100.0f, 15.0f, c.dx, c.dy);
    SpawnStage1Fan03();  // offset +pi/10
    // Every record of a fan gets the same angle. Only the speeds differ, which is what turns one
    // volley into a stream.
    for (int32_t k = 0; k < FanRecordCount; k++) {
      EXPECT_TRUE(SameDirection(Rec(PoolStage1Fan03, k).angle, c.direction + Pi / 10)) << k;
    }
    if (c.dx == 0.0f && c.dy > 0.0f) {
      // When the aim is straight down, the stored constant is expected exactly: pi/2 + pi/10 = 0.6
      // * pi ≈ 1.884956, which is the row's straightDown value checked in the table test.
      EXPECT_EQ(Rec(PoolStage1Fan03, 0).angle, 1.884956f) << "the stored constant";
    }
  }
}

TEST_F(AnglePools, SpreadOpensSymmetricallyAboutTheAimLine) {
  for (const AimCase& c : AimCases) {
    SCOPED_TRACE(c.where);
    ResetStagePools();
    // Stage1Spread02's muzzle is boss x + 210 at boss y + 130, with an aim of 20.
    AimFrom(Stage1Boss.x + 210.0f, Stage1Boss.y + 130.0f, 20.0f, c.dx, c.dy);
    // Records 7..13 are armed with term 7, the base of the second group. Record 7 + k therefore
    // uses term k within its group.
    for (int32_t i = 7; i < 14; i++) ArmStage1Spread02(i, 7);  // the second group
    for (int32_t k = 0; k < 7; k++) {
      // Term k turns by (k - 3) * 12 degrees. Record 7 opens at -36 degrees, record 10 lies on the
      // aim line, and record 13 is at +36 degrees, which is the (7 - 1) * 6 span in the table
      // test.
      EXPECT_TRUE(SameDirection(Rec(PoolStage1Spread02, 7 + k).angle, c.direction + (k - 3) * 12 * Degree))
          << "record " << 7 + k;
    }
  }
}

TEST_F(AnglePools, RingsFirstBulletFliesAtTheAimPointTheRestFollowClockwise) {
  for (const AimCase& c : AimCases) {
    SCOPED_TRACE(c.where);
    ResetStagePools();
    AimFrom((Stage2Boss.x + 240.0f) - 100.0f, Stage2Boss.y + 130.0f, 20.0f, c.dx, c.dy);
    // The index is passed as the term for all 24 records, so the term keeps rising past 12 for the
    // second ring.
    for (int32_t i = 0; i < 24; i++) ArmStage2Ring01(i);
    for (int32_t k = 0; k < 12; k++) {
      // Thirty degrees per term places twelve bullets a full turn apart, beginning at the aim line
      // and turning clockwise on screen.
      EXPECT_TRUE(SameDirection(Rec(PoolStage2Ring01, k).angle, c.direction + k * 30 * Degree)) << k;
      // The second ring counts its terms on from 12: a whole turn more, same directions.
      EXPECT_NEAR(Rec(PoolStage2Ring01, 12 + k).angle, Rec(PoolStage2Ring01, k).angle + 2 * Pi, 1e-5) << k;
    }
  }
}

// ---- Entry points ---------------------------------------------------------------

TEST_F(AnglePools, EveryEntryPointArmsItsOwnPoolOnly) {
  // Entry points with no arguments, so captureless lambdas that fix a record index can also sit in
  // this table.
  struct Call {
    void (*run)();
    int32_t pool;
    int32_t calls;  // enough to reach the first volley
  };
  // Fans arm on their first call. The schedules get 40 calls, which reaches the latest first
  // threshold seen in FirstVolleyAfterAResetComesOnItsThresholdCall.
  const Call calls[] = {
      {SpawnStage1Fan02, PoolStage1Fan02, 1},      {SpawnStage1Fan03, PoolStage1Fan03, 1},
      {SpawnStage1Fan04, PoolStage1Fan04, 1},      {SpawnStage1Fan05, PoolStage1Fan05, 1},
      {SpawnStage1Fan06, PoolStage1Fan06, 1},      {SpawnStage1Fan07, PoolStage1Fan07, 1},
      {SpawnStage1Fan08, PoolStage1Fan08, 1},      {SpawnStage1Fan10, PoolStage1Fan10, 1},
      {SpawnStage2Fan01, PoolStage2Fan01, 1},      {SpawnStage2Fan02, PoolStage2Fan02, 1},
      {SpawnStage2Fan03, PoolStage2Fan03, 1},      {SpawnStage2Fan04, PoolStage2Fan04, 1},
      {SpawnStage2Fan05, PoolStage2Fan05, 1},      {SpawnStage2Fan06, PoolStage2Fan06, 1},
      {SpawnStage2Fan07, PoolStage2Fan07, 1},      {SpawnStage2Fan08, PoolStage2Fan08, 1},
      {SpawnStage2Fan09, PoolStage2Fan09, 1},      {SpawnStage2Fan10, PoolStage2Fan10, 1},
      {SpawnStage2Fan11, PoolStage2Fan11, 1},      {SpawnStage2Fan12, PoolStage2Fan12, 1},
      {FireStage1Spread01, PoolStage1Spread01, 40}, {FireStage1Spread02, PoolStage1Spread02, 40},
      {FireStage1Spread03, PoolStage1Spread03, 40}, {FireStage1Spread04, PoolStage1Spread04, 40},
      {FireStage2Spread01, PoolStage2Spread01, 40}, {FireStage2Spread02, PoolStage2Spread02, 40},
      {FireStage2Spread03, PoolStage2Spread03, 40}, {FireStage2Spread04, PoolStage2Spread04, 40},
      {FireStage2Spread05, PoolStage2Spread05, 40}, {FireStage2Spread06, PoolStage2Spread06, 40},
      {FireStage2Spread07, PoolStage2Spread07, 40}, {FireStage2Ring01, PoolStage2Ring01, 40},
      {FireStage2Ring02, PoolStage2Ring02, 40},    {FireStage1Sweep01, PoolStage1Sweep01, 40},
      {FireStage1Sweep02, PoolStage1Sweep02, 40},  {FireStage1Sweep03, PoolStage1Sweep03, 40},
      {FireStage1Sweep04, PoolStage1Sweep04, 40},  {FireStage1Sweep05, PoolStage1Sweep05, 40},
      {FireStage1Sweep06, PoolStage1Sweep06, 40},
  };
  for (const Call& c : calls) {
    SCOPED_TRACE(PoolTable[c.pool].name);
    ResetStagePools();
    for (int32_t call = 0; call < c.calls; call++) c.run();
    EXPECT_FALSE(ActiveRecords(c.pool).empty());
    // The total count of active enemy bullets equals this pool's active count. That shows the call
    // armed no record in any other pool.
    EXPECT_EQ(CountActiveEnemyBullets(), static_cast<int32_t>(ActiveRecords(c.pool).size()));
  }

  // The launchers, each told to arm record 2.
  const Call arms[] = {
      {[] { ArmStage1Spread01(2, 0); }, PoolStage1Spread01, 1},
      {[] { ArmStage1Spread02(2, 0); }, PoolStage1Spread02, 1},
      {[] { ArmStage1Spread03(2, 0); }, PoolStage1Spread03, 1},
      {[] { ArmStage1Spread04(2, 0); }, PoolStage1Spread04, 1},
      {[] { ArmStage2Spread01(2, 0); }, PoolStage2Spread01, 1},
      {[] { ArmStage2Spread02(2, 0); }, PoolStage2Spread02, 1},
      {[] { ArmStage2Spread03(2, 0); }, PoolStage2Spread03, 1},
      {[] { ArmStage2Spread04(2, 0); }, PoolStage2Spread04, 1},
      {[] { ArmStage2Spread05(2, 0); }, PoolStage2Spread05, 1},
      {[] { ArmStage2Spread06(2, 0); }, PoolStage2Spread06, 1},
      {[] { ArmStage2Spread07(2, 0); }, PoolStage2Spread07, 1},
      {[] { ArmStage2Ring01(2); }, PoolStage2Ring01, 1},
      {[] { ArmStage2Ring02(2); }, PoolStage2Ring02, 1},
      {[] { ArmStage1Sweep01(2, 2); }, PoolStage1Sweep01, 1},
      {[] { ArmStage1Sweep02(2, 2); }, PoolStage1Sweep02, 1},
      {[] { ArmStage1Sweep03(2, 2); }, PoolStage1Sweep03, 1},
      {[] { ArmStage1Sweep04(2, 2); }, PoolStage1Sweep04, 1},
      {[] { ArmStage1Sweep05(2, 2); }, PoolStage1Sweep05, 1},
      {[] { ArmStage1Sweep06(2, 2); }, PoolStage1Sweep06, 1},
  };
  // Each launcher is told to arm record 2 alone. Exactly {2} active in the pool and one bullet in
  // the whole game show that it armed that record only.
  for (const Call& c : arms) {
    SCOPED_TRACE(PoolTable[c.pool].name);
    ResetStagePools();
    c.run();
    EXPECT_EQ(ActiveRecords(c.pool), std::vector<int32_t>{2});
    EXPECT_EQ(CountActiveEnemyBullets(), 1);
  }
}

TEST_F(AnglePools, ArmingOutsideThePoolChangesNothing) {
  // Negative indexes, indexes past the end of the pool, and generic routines given a pool of
  // another family are each expected to arm nothing.
  ArmStage1Spread01(-1, 0);
  ArmStage1Spread01(28, 21);
  ArmStage2Ring01(72);
  ArmStage1Sweep01(35, 35);
  ArmStage1Sweep01(-5, 3);
  ArmAimedSpread(PoolStage2Ring01, 0, 0);  // a ring is not armed as a spread
  ArmAimedRing(PoolStage1Spread01, 0);
  ArmRadialSweep(PoolStage1Fan02, 0, 0);
  SpawnAimedFan(PoolStage1Sweep01);
  // PoolCount and -1 lie outside the pool table, so the schedules and movers must ignore them.
  RunSpreadSchedule(PoolCount);
  RunSweepSchedule(-1);
  MoveSpreadPool(PoolCount);
  MoveParkingAnglePool(PoolStage2Group01, Bullet20, 1.0f);
  // This is the one call that should act. It proves that the calls above left nothing armed, and
  // that an extreme term does not push the write onto another record.
  ArmStage1Spread01(3, INT32_MIN);  // a term far off the group still arms record 3 only
  // One bullet in total, so every earlier call was a no-op.
  EXPECT_EQ(CountActiveEnemyBullets(), 1);
  EXPECT_EQ(Rec(PoolStage1Spread01, 3).active, 1);
}

// ---- Fans: arming and the first-record rule -----------------------------------

TEST_F(AnglePools, FanArmsTheWholeStreamAtOnceAndNothingWhileItFlies) {
  // A fan arms its whole stream in one call, every record at the muzzle.
  SpawnStage2Fan07();
  // Speeds rise from record 0, so record 0 is always the slowest and the last to leave the screen.
  const float speeds[FanRecordCount] = {170.0f, 200.0f, 230.0f, 250.0f, 270.0f};
  for (int32_t k = 0; k < FanRecordCount; k++) {
    const AngleBullet& r = Rec(PoolStage2Fan07, k);
    EXPECT_EQ(r.active, 1);
    // Stage2Fan07's muzzle is boss x + 235 - 120 at boss y + 100.
    EXPECT_EQ(r.x, (Stage2Boss.x + 235.0f) - 120.0f);
    EXPECT_EQ(r.y, Stage2Boss.y + 100.0f);
    EXPECT_EQ(r.speed, speeds[k]);
    EXPECT_EQ(r.angle, Rec(PoolStage2Fan07, 0).angle);
  }
  // The five records are snapshotted so that a second spawn can be shown to have changed nothing.
  const std::vector<AngleBullet> before(AnglePool(PoolStage2Fan07), AnglePool(PoolStage2Fan07) + 5);
  // Moving the ship would change the aim if anything were re-armed. Equal angles afterwards show
  // that the spawn was ignored while the stream flies.
  Ship.x += 100.0f;
  SpawnStage2Fan07();  // the same frame, a second window open: arms nothing
  for (int32_t k = 0; k < FanRecordCount; k++) {
    EXPECT_EQ(Rec(PoolStage2Fan07, k).angle, before[k].angle);
    EXPECT_EQ(Rec(PoolStage2Fan07, k).x, before[k].x);
  }

  SpawnStage1Fan10();
  // Stage1Fan10 uses its own, faster speed row, from 260 to 340 in steps of 20.
  const float stage1[FanRecordCount] = {260.0f, 280.0f, 300.0f, 320.0f, 340.0f};
  for (int32_t k = 0; k < FanRecordCount; k++) EXPECT_EQ(Rec(PoolStage1Fan10, k).speed, stage1[k]);
}

TEST_F(AnglePools, FanStreamStopsWhereItStandsOnlyWhenRecordZeroIsOffScreen) {
  const float w = ScreenW();
  const float h = ScreenH();
  struct Case {
    float x, y;  // record 0
    bool flies;
  };
  // The limits are x from -30 to the screen width and y from -30 to the screen height, both ends
  // inclusive. Half a pixel beyond any edge stops the stream.
  const Case cases[] = {
      {FieldX(300.0f), 200.0f, true}, {-30.0f, 200.0f, true}, {-30.5f, 200.0f, false},
      {w, 200.0f, true},              {w + 0.5f, 200.0f, false}, {FieldX(300.0f), -30.0f, true},
      {FieldX(300.0f), -30.5f, false}, {FieldX(300.0f), h, true}, {FieldX(300.0f), h + 0.5f, false},
  };
  // With no frame time, MoveStage1Fan02 moves nothing. The edge test therefore sees exactly the
  // positions set below.
  FrameDelta = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "record 0 at " << c.x << ", " << c.y);
    ResetStagePools();
    SpawnStage1Fan02();
    // The four faster bullets are long gone; they do not end the stream.
    for (int32_t k = 1; k < FanRecordCount; k++) Rec(PoolStage1Fan02, k).x = w + 200.0f;
    Rec(PoolStage1Fan02, 0).x = c.x;
    Rec(PoolStage1Fan02, 0).y = c.y;
    MoveStage1Fan02();
    // The whole stream shares record 0's fate. All five stay active, or all five stop together.
    for (int32_t k = 0; k < FanRecordCount; k++) EXPECT_EQ(Rec(PoolStage1Fan02, k).active, c.flies ? 1 : 0) << k;
    // Stopped in place, not parked.
    EXPECT_EQ(Rec(PoolStage1Fan02, 0).x, c.x);
    EXPECT_EQ(Rec(PoolStage1Fan02, 0).y, c.y);
    // Record 3 keeps its far-off x, which shows that stopping leaves records in place rather than
    // moving them to ParkX.
    EXPECT_EQ(Rec(PoolStage1Fan02, 3).x, w + 200.0f);
    if (!c.flies) {
      // Once the stream has stopped, a spawn re-arms all five records at the muzzle. For this fan
      // that is boss x + 205 - 100.
      SpawnStage1Fan02();
      EXPECT_EQ(ActiveRecords(PoolStage1Fan02), Range(0, 5)) << "re-armed as a whole";
      EXPECT_EQ(Rec(PoolStage1Fan02, 3).x, (Stage1Boss.x + 205.0f) - 100.0f);
    }
  }
}

TEST_F(AnglePools, FanRecordZeroMovesBeforeAnyRecordIsTested) {
  SpawnStage1Fan02();
  Rec(PoolStage1Fan02, 0).x = -29.0f;
  Rec(PoolStage1Fan02, 0).y = 200.0f;
  Rec(PoolStage1Fan02, 0).angle = PiF;
  // The angle pi points left, so x goes from -29 to -30.5, past the -30 limit.
  Rec(PoolStage1Fan02, 0).speed = 96.0f;  // 1.5 px this frame: to -30.5
  MoveStage1Fan02();
  // Record 0 is moved before the edge check. So the stream stops in the very call that carries it
  // off screen, not one frame later.
  EXPECT_TRUE(ActiveRecords(PoolStage1Fan02).empty()) << "all five stop in the same call";
}

// ---- Hit boxes ------------------------------------------------------------------

struct HitCase {
  // The ddx and ddy offsets are applied to Ship.x and Ship.y. The active flag lets idle records be
  // tried too.
  int32_t pool;
  float ddx, ddy;  // record's top-left minus the ship's
  int32_t active;
  bool hits;
};

// Each range is inclusive at both ends, and the half-pixel or tenth-pixel cases just outside them
// miss.
const HitCase HitCases[] = {
    // Fans: 0..30 across, 10..30 down; a stopped stream still hits where it stands.
    {PoolStage1Fan02, 0.0f, 10.0f, 1, true},
    {PoolStage1Fan02, 30.0f, 30.0f, 1, true},
    {PoolStage1Fan02, 30.5f, 20.0f, 1, false},
    {PoolStage1Fan02, -0.5f, 20.0f, 1, false},
    {PoolStage1Fan02, 10.0f, 9.5f, 1, false},
    {PoolStage1Fan02, 10.0f, 30.5f, 1, false},
    {PoolStage2Fan12, 15.0f, 20.0f, 0, true},
    // 20-pixel pools: 10..30, 20..30; only flying records hit.
    {PoolStage1Spread01, 10.0f, 20.0f, 1, true},
    {PoolStage1Spread01, 30.0f, 30.0f, 1, true},
    {PoolStage1Spread01, 9.9f, 25.0f, 1, false},
    {PoolStage1Spread01, 30.1f, 25.0f, 1, false},
    {PoolStage1Spread01, 20.0f, 19.9f, 1, false},
    {PoolStage1Spread01, 20.0f, 30.1f, 1, false},
    {PoolStage1Spread01, 20.0f, 25.0f, 0, false},
    {PoolStage2Ring02, 10.0f, 30.0f, 1, true},
    {PoolStage1Spread03, 30.0f, 20.0f, 1, true},
    {PoolStage1Sweep01, 10.0f, 20.0f, 1, true},
    {PoolStage1Sweep06, 9.9f, 20.0f, 1, false},
    // 40-pixel pools: -10..30, 0..30.
    {PoolStage1Spread04, -10.0f, 0.0f, 1, true},
    {PoolStage1Spread04, 30.0f, 30.0f, 1, true},
    {PoolStage1Spread04, -10.1f, 10.0f, 1, false},
    {PoolStage1Spread04, 30.1f, 10.0f, 1, false},
    {PoolStage1Spread04, 0.0f, -0.1f, 1, false},
    {PoolStage1Spread04, 0.0f, 30.1f, 1, false},
    {PoolStage2Spread03, -10.0f, 30.0f, 1, true},
};

TEST_F(AnglePools, HitBoxesIncludeTheirBordersAndLeaveTheBulletFlying) {
  for (const HitCase& c : HitCases) {
    SCOPED_TRACE(testing::Message() << PoolTable[c.pool].name << " at " << c.ddx << ", " << c.ddy
                                    << (c.active ? "" : " (idle)"));
    ResetStagePools();
    // A hit sets ShipAlive to 0, so it is restored before each case.
    ShipAlive = 1;
    const float x = Ship.x + c.ddx;
    const float y = Ship.y + c.ddy;
    Place(c.pool, 0, x, y, c.active);
    // The speed from Place is 0, so MovePool only runs the hit check and the edge check on the
    // record as placed.
    MovePool(c.pool);
    EXPECT_EQ(ShipAlive, c.hits ? 0 : 1);
    // A hit kills the ship but leaves the bullet's active flag and position untouched.
    EXPECT_EQ(Rec(c.pool, 0).active, c.active);
    EXPECT_EQ(Rec(c.pool, 0).x, x);
    EXPECT_EQ(Rec(c.pool, 0).y, y);
  }
}

// ---- Per-record parking ------------------------------------------------------------

TEST_F(AnglePools, RecordsParkOneByOnePastEachEdgeWithStrictComparisons) {
  // Parking uses strict comparisons. A record exactly on an edge still flies, and a thousandth of
  // a pixel past it is parked.
  const float w = ScreenW();
  const float h = ScreenH();
  const float mid = FieldX(300.0f);
  struct Case {
    int32_t pool;
    float x, y;
    bool flies;
  };
  const Case cases[] = {
      // 20-pixel pools: margin 20.
      {PoolStage1Spread02, w, 200.0f, true},
      {PoolStage1Spread02, w + 0.001f, 200.0f, false},
      {PoolStage1Spread02, -20.0f, 200.0f, true},
      {PoolStage1Spread02, -20.001f, 200.0f, false},
      {PoolStage1Spread02, mid, h, true},
      {PoolStage1Spread02, mid, h + 0.001f, false},
      {PoolStage1Spread02, mid, -20.0f, true},
      {PoolStage1Spread02, mid, -20.001f, false},
      {PoolStage2Ring01, w, h, true},
      {PoolStage1Sweep04, -20.0f, 200.0f, true},
      {PoolStage1Sweep03, -20.001f, 200.0f, false},
      // 40-pixel pools: margin 40.
      {PoolStage2Spread05, -40.0f, 200.0f, true},
      {PoolStage2Spread05, -40.001f, 200.0f, false},
      {PoolStage2Spread05, mid, -40.0f, true},
      {PoolStage2Spread05, mid, -40.001f, false},
      {PoolStage1Spread04, w + 0.001f, 200.0f, false},
      {PoolStage1Spread04, mid, h + 0.001f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << PoolTable[c.pool].name << " at " << c.x << ", " << c.y);
    ResetStagePools();
    // Record 4 is under test. Record 5, in mid field, shows that parking one record does not
    // retire the rest.
    Place(c.pool, 4, c.x, c.y);
    Place(c.pool, 5, mid, 200.0f);
    // Non-zero timer and frame values show that parking moves the record and clears its flag but
    // leaves its counters alone.
    Rec(c.pool, 4).timer = 17;
    Rec(c.pool, 4).frame = 3;
    MovePool(c.pool);
    const AngleBullet& r = Rec(c.pool, 4);
    EXPECT_EQ(r.active, c.flies ? 1 : 0);
    // A parked record is moved to ParkX and ParkY. A flying one keeps its position, because its
    // speed is 0.
    EXPECT_EQ(r.x, c.flies ? c.x : ParkX);
    EXPECT_EQ(r.y, c.flies ? c.y : ParkY);
    // The pool's shared count and the animation run on.
    EXPECT_EQ(r.timer, 17);
    EXPECT_EQ(r.frame, 3);
    EXPECT_EQ(Rec(c.pool, 5).active, 1) << "each record leaves by itself";
  }
}

// ---- Fire schedules ---------------------------------------------------------------

struct FirstFire {
  // The schedule's entry point and the pool it arms.
  void (*fire)();
  int32_t pool;
  int32_t call;       // after a reset
  int32_t groupSize;  // records armed then: 0 .. groupSize - 1
};

// The cases share one fixture without a reset in between. This works because each uses its own
// schedule and pool, so records armed in earlier cases do not show up in later ones.
TEST_F(AnglePools, FirstVolleyAfterAResetComesOnItsThresholdCall) {
  const FirstFire cases[] = {
      {FireStage1Spread02, PoolStage1Spread02, 20, 7}, {FireStage2Ring01, PoolStage2Ring01, 30, 12},
      {FireStage1Spread01, PoolStage1Spread01, 30, 7}, {FireStage2Spread04, PoolStage2Spread04, 40, 3},
      {FireStage2Spread01, PoolStage2Spread01, 40, 11}, {FireStage1Sweep05, PoolStage1Sweep05, 10, 1},
  };
  for (const FirstFire& c : cases) {
    SCOPED_TRACE(PoolTable[c.pool].name);
    // Calls 1 .. call - 1 must arm nothing. For Stage1Spread02, for example, calls 1 to 19 arm
    // nothing and call 20 arms records 0..6.
    for (int32_t call = 1; call < c.call; call++) c.fire();
    EXPECT_TRUE(ActiveRecords(c.pool).empty());
    c.fire();
    EXPECT_EQ(ActiveRecords(c.pool), Range(0, c.groupSize));
  }
}

// Calls the schedule `calls` times, retiring whatever it armed after each
// call; returns (call, record) for every record armed.
std::vector<std::pair<int32_t, int32_t>> ArmedPerCall(void (*fire)(), int32_t pool, int32_t calls) {
  std::vector<std::pair<int32_t, int32_t>> armed;
  for (int32_t call = 1; call <= calls; call++) {
    fire();
    for (int32_t i : ActiveRecords(pool)) {
      armed.emplace_back(call, i);
      Rec(pool, i).active = 0;
    }
  }
  return armed;
}

TEST_F(AnglePools, Stage1Spread01FiresFourFansPerCycleThenPauses) {
  // Each cycle fires at counts 30, 60, 90 and 120, then waits. The second cycle repeats 150 calls
  // later, from 180 to 270, so the period is 150.
  std::vector<std::pair<int32_t, int32_t>> expected;
  const int32_t calls[] = {30, 60, 90, 120, 180, 210, 240, 270};
  for (int32_t n = 0; n < 8; n++) {
    // Volley n uses group n % 4, which is records 7 * (n % 4) up to 7 * (n % 4) + 6.
    for (int32_t i = 0; i < 7; i++) expected.emplace_back(calls[n], 7 * (n % 4) + i);
  }
  EXPECT_EQ(ArmedPerCall(FireStage1Spread01, PoolStage1Spread01, 300), expected);
  // The timer field holds the schedule's shared count. After exactly two 150-call cycles, it has
  // wrapped back to 0 in every record.
  for (int32_t i = 0; i < 28; i++) EXPECT_EQ(Rec(PoolStage1Spread01, i).timer, 0) << "300 calls: two whole cycles";
}

TEST_F(AnglePools, SweepStepsEveryTenCallsAndWrapsFrom359To10) {
  std::vector<std::pair<int32_t, int32_t>> expected;
  // Step k arms record k on call 10 * (k + 1), from record 0 at call 10 onward.
  for (int32_t k = 0; k < SweepStepCount; k++) expected.emplace_back(10 * (k + 1), k);
  // The counter goes from 359 to 10 rather than to 0. Call 360 therefore lands on count 10 and
  // starts again at step 0.
  expected.emplace_back(360, 0);  // twenty degrees after 340: there is no 350
  expected.emplace_back(370, 1);
  EXPECT_EQ(ArmedPerCall(FireStage1Sweep02, PoolStage1Sweep02, 375), expected);
  // Calls 360 and 370 give 10 and 20, and five more calls give 25.
  EXPECT_EQ(SweepStepCounters[1], 25);

  // Sweep06 keeps its counter in slot 5. It climbs to 359 and then goes straight to 10 on the next
  // call.
  for (int32_t call = 0; call < 359; call++) FireStage1Sweep06();
  EXPECT_EQ(SweepStepCounters[5], 359);
  FireStage1Sweep06();
  EXPECT_EQ(SweepStepCounters[5], 10);
  EXPECT_EQ(SweepStepCounters[1], 25) << "each sweep keeps its own counter";
}

TEST_F(AnglePools, ArmedSweepStepsCarryTenDegreesPerStep) {
  for (int32_t k : {0, 1, 17, 34}) {
    ArmStage1Sweep02(k, k);
    ArmStage1Sweep01(k, k);
    // 0.17453292519943295 radians is 10 degrees. It is multiplied in double and then rounded to
    // float, so step k is expected at exactly k * 10 degrees.
    EXPECT_EQ(Rec(PoolStage1Sweep02, k).angle, static_cast<float>(k * 0.17453292519943295));
    // Sweep01 carries the negative sign, so its steps run in the opposite angular direction.
    EXPECT_EQ(Rec(PoolStage1Sweep01, k).angle, static_cast<float>(k * -0.17453292519943295));
    EXPECT_EQ(Rec(PoolStage1Sweep01, k).speed, 110.0f);
    // Sweeps leave from boss x + 210, which is the muzzle axis, at boss y + 130.
    EXPECT_EQ(Rec(PoolStage1Sweep01, k).x, Stage1Boss.x + 210.0f);
    EXPECT_EQ(Rec(PoolStage1Sweep01, k).y, Stage1Boss.y + 130.0f);
  }
}

TEST_F(AnglePools, SchedulesKeepTheirCountWhileTheWindowIsClosed) {
  // A spread: the window shuts at count 100 (its fifth fan).
  for (int32_t call = 0; call < 100; call++) FireStage1Spread02();
  // Counts 20, 40, 60, 80 and 100 each fire a group of seven, which gives 35 records.
  EXPECT_EQ(ActiveRecords(PoolStage1Spread02).size(), 35u);
  // Moving the pool does not advance the count. After a thousand frames every bullet has left, yet
  // the count is still 100.
  for (int32_t frame = 0; frame < 1000; frame++) MovePool(PoolStage1Spread02);
  EXPECT_TRUE(ActiveRecords(PoolStage1Spread02).empty()) << "every fan has flown off";
  for (int32_t i = 0; i < 35; i++) EXPECT_EQ(Rec(PoolStage1Spread02, i).timer, 100);
  // Reopened: 101 .. 129, 0, 1 .. 20.
  for (int32_t call = 0; call < 49; call++) FireStage1Spread02();
  EXPECT_TRUE(ActiveRecords(PoolStage1Spread02).empty());
  FireStage1Spread02();
  EXPECT_EQ(ActiveRecords(PoolStage1Spread02), Range(0, 7));

  // A sweep: shut right after step 19 at count 200.
  for (int32_t call = 0; call < 200; call++) FireStage1Sweep03();
  for (int32_t frame = 0; frame < 1000; frame++) MovePool(PoolStage1Sweep03);
  EXPECT_TRUE(ActiveRecords(PoolStage1Sweep03).empty());
  EXPECT_EQ(SweepStepCounters[2], 200);
  // Nine calls bring the counter to 209. The tenth reaches 210 and arms step 20 only.
  for (int32_t call = 0; call < 9; call++) FireStage1Sweep03();
  EXPECT_TRUE(ActiveRecords(PoolStage1Sweep03).empty());
  FireStage1Sweep03();
  EXPECT_EQ(ActiveRecords(PoolStage1Sweep03), std::vector<int32_t>{20});
}

TEST_F(AnglePools, ScheduleCalledTwiceInAFrameStepsTwice) {
  // One call, then frames whose two windows share a boundary: two calls each.
  FireStage1Sweep04();
  FireStage2Ring02();
  for (int32_t frame = 2; frame <= 6; frame++) {
    FireStage1Sweep04();
    FireStage1Sweep04();
    FireStage2Ring02();
    FireStage2Ring02();
    if (frame < 6) {
      // Sweep04's step 0 is due at count 10, so nothing is armed before frame 6.
      EXPECT_TRUE(ActiveRecords(PoolStage1Sweep04).empty());
    }
    // Moving between frames makes sure that the freshly armed step 0 is still on screen
    // afterwards.
    MovePool(PoolStage1Sweep04);
    MovePool(PoolStage2Ring02);
  }
  // One call plus five frames of two calls each makes 11.
  EXPECT_EQ(SweepStepCounters[3], 11);
  EXPECT_EQ(ActiveRecords(PoolStage1Sweep04), std::vector<int32_t>{0}) << "step 0 came on the first call of frame 6";
  EXPECT_EQ(Rec(PoolStage2Ring02, 0).timer, 11);
  // Frame k calls at counts 2k - 2 and 2k - 1: the ring's 30 falls in frame 16.
  for (int32_t frame = 7; frame <= 16; frame++) {
    EXPECT_TRUE(ActiveRecords(PoolStage2Ring02).empty()) << frame;
    FireStage2Ring02();
    FireStage2Ring02();
  }
  EXPECT_EQ(ActiveRecords(PoolStage2Ring02), Range(0, 12));
  EXPECT_EQ(Rec(PoolStage2Ring02, 0).timer, 31);
}

TEST_F(AnglePools, AFullPoolArmsNothingAndABusyRecordSkipsItsTurn) {
  // A spread whose third bullet still flies goes out without it.
  Place(PoolStage1Spread02, 2, FieldX(300.0f), 300.0f);
  Rec(PoolStage1Spread02, 2).angle = 1.0f;
  Rec(PoolStage1Spread02, 2).speed = 50.0f;
  for (int32_t call = 0; call < 20; call++) FireStage1Spread02();
  // The volley still arms its other six records. Record 2 stays active but keeps its own angle,
  // speed and position.
  EXPECT_EQ(ActiveRecords(PoolStage1Spread02), Range(0, 7));
  EXPECT_EQ(Rec(PoolStage1Spread02, 2).angle, 1.0f);
  EXPECT_EQ(Rec(PoolStage1Spread02, 2).speed, 50.0f);
  EXPECT_EQ(Rec(PoolStage1Spread02, 2).x, FieldX(300.0f));
  // Record 3 is freshly armed at the muzzle, which shows that the group went out around the busy
  // record.
  EXPECT_EQ(Rec(PoolStage1Spread02, 3).x, Stage1Boss.x + 210.0f);

  // Every record in flight: a whole cycle arms nothing.
  for (int32_t i = 0; i < 25; i++) Place(PoolStage1Spread03, i, FieldX(300.0f), 300.0f);
  for (int32_t call = 0; call < 260; call++) FireStage1Spread03();
  for (int32_t i = 0; i < 25; i++) EXPECT_EQ(Rec(PoolStage1Spread03, i).x, FieldX(300.0f)) << i;

  // A sweep step whose bullet still flies leaves a gap.
  Place(PoolStage1Sweep05, 0, FieldX(300.0f), 300.0f);
  for (int32_t call = 0; call < 10; call++) FireStage1Sweep05();
  // Step 0 finds record 0 busy and is skipped. The record is neither re-armed nor moved.
  EXPECT_EQ(Rec(PoolStage1Sweep05, 0).x, FieldX(300.0f));
  for (int32_t call = 0; call < 10; call++) FireStage1Sweep05();
  EXPECT_EQ(ActiveRecords(PoolStage1Sweep05), (std::vector<int32_t>{0, 1}));
  // Step 1 arms normally at Sweep05's muzzle, which is boss x + 210 - 90.
  EXPECT_EQ(Rec(PoolStage1Sweep05, 1).x, (Stage1Boss.x + 210.0f) - 90.0f);
}

// ---- Sweep motion -----------------------------------------------------------------

TEST_F(AnglePools, SweepsTurnOppositeWaysFromTheirFirstStep) {
  // The steps are 10 degrees apart, so steps 0, 9, 18 and 27 point at 0, 90, 180 and 270 degrees
  // with Sweep02's positive sign. Sweep01 flips the x component.
  struct Case {
    int32_t pool;
    int32_t step;
    float sx, sy;  // direction of the first frame's travel
  };
  const Case cases[] = {
      {PoolStage1Sweep02, 0, 1, 0},  {PoolStage1Sweep02, 9, 0, 1},  {PoolStage1Sweep02, 18, -1, 0},
      {PoolStage1Sweep02, 27, 0, -1}, {PoolStage1Sweep01, 0, -1, 0}, {PoolStage1Sweep01, 9, 0, 1},
      {PoolStage1Sweep01, 18, 1, 0},  {PoolStage1Sweep01, 27, 0, -1},
  };
  // At speed 110 and 1/64 s per frame, this is 1.71875 px of travel in the first frame.
  const float travel = 110.0f * FrameDelta;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << PoolTable[c.pool].name << " step " << c.step);
    ResetStagePools();
    ArmRadialSweep(c.pool, c.step, c.step);
    const float x = Rec(c.pool, c.step).x;
    const float y = Rec(c.pool, c.step).y;
    MovePool(c.pool);
    EXPECT_NEAR(Rec(c.pool, c.step).x - x, c.sx * travel, 1e-4);
    EXPECT_NEAR(Rec(c.pool, c.step).y - y, c.sy * travel, 1e-4);
  }
}

TEST_F(AnglePools, SweepPairsFlyAsMirrorImagesAboutTheBossCentre) {
  const int32_t pairs[][2] = {{PoolStage1Sweep01, PoolStage1Sweep02},
                              {PoolStage1Sweep03, PoolStage1Sweep04},
                              {PoolStage1Sweep06, PoolStage1Sweep05}};
  // Both members of each pair run their schedules and moves in lockstep, so step k of one is armed
  // on the same call as step k of the other.
  for (int32_t call = 0; call < 150; call++) {
    for (const auto& pair : pairs) {
      RunSweepSchedule(pair[0]);
      RunSweepSchedule(pair[1]);
      MovePool(pair[0]);
      MovePool(pair[1]);
    }
  }
  // The screen is not symmetric about the boss, so a bullet may be parked
  // while its mirror image still flies; compare those both still in flight.
  const float axis = Stage1Boss.x + 210.0f;
  for (const auto& pair : pairs) {
    SCOPED_TRACE(PoolTable[pair[0]].name);
    int32_t compared = 0;
    for (int32_t k = 0; k < SweepStepCount; k++) {
      if (Rec(pair[0], k).active == 0 || Rec(pair[1], k).active == 0) continue;
      // A mirror image keeps the same distance from the boss axis but on the other side, at the
      // same height. The 5e-3 tolerance absorbs the float drift of 150 frames.
      EXPECT_NEAR(Rec(pair[0], k).x - axis, axis - Rec(pair[1], k).x, 5e-3) << k;
      EXPECT_NEAR(Rec(pair[0], k).y, Rec(pair[1], k).y, 5e-3) << k;
      compared++;
    }
    // At least eight compared steps per pair, so the check cannot pass without comparing anything.
    EXPECT_GE(compared, 8);
  }
}

// ---- The family tables ------------------------------------------------------------

std::set<int32_t> PoolsOfKind(int32_t kind) {
  // The set is ordered, so it can be compared with the sets gathered from the family tables.
  std::set<int32_t> pools;
  for (int32_t p = 0; p < PoolCount; p++) {
    if (PoolTable[p].kind == kind) pools.insert(p);
  }
  return pools;
}

int32_t PoolByName(const std::string& name) {
  for (int32_t p = 0; p < PoolCount; p++) {
    if (name == PoolTable[p].name) return p;
  }
  // The failure is reported and pool 0 is returned, so the remaining lookups in a test can still
  // run.
  ADD_FAILURE() << "no pool " << name;
  return 0;
}

template <typename Row, size_t N>
const Row& RowOf(const Row (&rows)[N], const std::string& name) {
  // A missing row is reported and replaced by rows[0], so the caller's field reads stay valid
  // after the failed expectation.
  const Row* row = FindPoolRow(rows, PoolByName(name));
  EXPECT_NE(row, nullptr) << name;
  return row != nullptr ? *row : rows[0];
}

TEST(AngleTables, FanRowsCoverEveryFanAndMirrorInPairs) {
  std::set<int32_t> seen;
  for (const FanRow& row : FanRows) {
    SCOPED_TRACE(PoolTable[row.pool].name);
    // The insert returns false for a duplicate, which flags a pool listed twice.
    EXPECT_TRUE(seen.insert(row.pool).second) << "listed twice";
    EXPECT_EQ(PoolTable[row.pool].count, FanRecordCount);
    // The straight-down angle is stored rather than computed, so it is checked against pi/2 plus
    // the row's offset to within 5e-7.
    EXPECT_NEAR(row.straightDown, HalfPiF + row.offset, 5e-7) << "pi/2 + offset";
    for (int32_t k = 1; k < FanRecordCount; k++) EXPECT_LT(row.speeds[k - 1], row.speeds[k]) << "record 0 slowest";
  }
  // The rows cover exactly the pools of the fan kind, with none extra and none left out.
  EXPECT_EQ(seen, PoolsOfKind(KindFan));

  const char* pairs[][2] = {
      {"Stage1Fan02", "Stage1Fan10"}, {"Stage1Fan03", "Stage1Fan08"}, {"Stage1Fan04", "Stage1Fan07"},
      {"Stage1Fan05", "Stage1Fan06"}, {"Stage2Fan01", "Stage2Fan07"}, {"Stage2Fan02", "Stage2Fan08"},
      {"Stage2Fan03", "Stage2Fan09"}, {"Stage2Fan10", "Stage2Fan04"}, {"Stage2Fan11", "Stage2Fan05"},
      {"Stage2Fan12", "Stage2Fan06"},
  };
  for (const auto& pair : pairs) {
    SCOPED_TRACE(testing::Message() << pair[0] << " / " << pair[1]);
    const FanRow& a = RowOf(FanRows, pair[0]);
    const FanRow& b = RowOf(FanRows, pair[1]);
    EXPECT_EQ(a.boss, b.boss);
    EXPECT_EQ(a.centre, b.centre);
    EXPECT_EQ(a.muzzle, -b.muzzle);
    EXPECT_EQ(a.offset, -b.offset);
    // The offsets are negated, so (pi/2 + o) + (pi/2 - o) = pi.
    EXPECT_NEAR(a.straightDown + b.straightDown, Pi, 1e-6);
    EXPECT_EQ(a.speeds, b.speeds);
    EXPECT_EQ(a.picture, b.picture);
  }
}

TEST(AngleTables, SpreadRowsMatchThePoolSizesAndMirrorInPairs) {
  std::set<int32_t> seen;
  for (const SpreadRow& row : SpreadRows) {
    SCOPED_TRACE(PoolTable[row.pool].name);
    const bool ring = PoolTable[row.pool].kind == KindRing;
    EXPECT_TRUE(seen.insert(row.pool).second) << "listed twice";
    // Groups tile the pool exactly. For Stage1Spread01, 7 records times 4 groups gives 28.
    EXPECT_EQ(row.groupSize * row.groupCount, PoolTable[row.pool].count);
    ASSERT_LE(row.groupCount, VolleyGroupMax);
    for (int32_t g = 0; g < row.groupCount; g++) {
      // The thresholds rise strictly, the first is above 0, and all are below the period, so each
      // group fires once per cycle.
      EXPECT_GT(row.thresholds[g], g == 0 ? 0 : row.thresholds[g - 1]) << g;
      EXPECT_LT(row.thresholds[g], row.period) << g;
    }
    EXPECT_NEAR(row.termStep / Degree, ring ? 30.0 : 12.0, 1e-9);
    // Spreads span (groupSize - 1) * 6 degrees on each side. For seven bullets that is 36 degrees,
    // which matches terms -3..3 at 12 degrees apart. Rings have no span.
    EXPECT_EQ(row.spanDegrees, ring ? 0 : (row.groupSize - 1) * 6) << "symmetric about the aim line";
    // Index 5 of the pool name is the stage digit, as in "Stage1..." and "Stage2...".
    EXPECT_EQ(row.boss, PoolTable[row.pool].name[5] == '1' ? &Stage1Boss : &Stage2Boss);
    // A picture 20 wide gives margin 20, and any other picture gives margin 40.
    EXPECT_EQ(row.size->margin, row.picture->right == 20 ? 20.0f : 40.0f) << "size follows the picture";
  }
  std::set<int32_t> expected = PoolsOfKind(KindSpread);
  // Rings share the spread rows, so the expected set is the spread pools plus the ring pools.
  for (int32_t p : PoolsOfKind(KindRing)) expected.insert(p);
  EXPECT_EQ(seen, expected);

  const char* pairs[][2] = {{"Stage2Spread02", "Stage2Spread03"},
                            {"Stage2Spread04", "Stage2Spread05"},
                            {"Stage2Spread06", "Stage2Spread07"},
                            {"Stage2Ring01", "Stage2Ring02"}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(testing::Message() << pair[0] << " / " << pair[1]);
    const SpreadRow& a = RowOf(SpreadRows, pair[0]);
    const SpreadRow& b = RowOf(SpreadRows, pair[1]);
    EXPECT_EQ(a.centre, b.centre);
    // The first member of each pair sits left of the centre.
    EXPECT_LT(a.muzzle, 0.0f);
    EXPECT_EQ(a.muzzle, -b.muzzle);
    EXPECT_EQ(a.boss, b.boss);
    EXPECT_EQ(a.groupSize, b.groupSize);
    EXPECT_EQ(a.groupCount, b.groupCount);
    EXPECT_EQ(a.period, b.period);
    for (int32_t g = 0; g < VolleyGroupMax; g++) EXPECT_EQ(a.thresholds[g], b.thresholds[g]);
    EXPECT_EQ(a.muzzleY, b.muzzleY);
    EXPECT_EQ(a.aim, b.aim);
    EXPECT_EQ(a.termStep, b.termStep);
    EXPECT_EQ(a.spanDegrees, b.spanDegrees);
    EXPECT_EQ(a.speed, b.speed);
    EXPECT_EQ(a.picture, b.picture);
    EXPECT_EQ(a.size, b.size);
  }
  EXPECT_EQ(RowOf(SpreadRows, "Stage2Spread02").centre, 230.0f);
  EXPECT_EQ(RowOf(SpreadRows, "Stage2Ring01").centre, 240.0f);
}

TEST(AngleTables, SweepRowsMatchThePoolSizesAndMirrorInPairs) {
  std::set<int32_t> seen;
  std::set<int32_t> counters;
  for (const SweepRow& row : SweepRows) {
    SCOPED_TRACE(PoolTable[row.pool].name);
    EXPECT_TRUE(seen.insert(row.pool).second) << "listed twice";
    EXPECT_EQ(PoolTable[row.pool].count, SweepStepCount);
    // Each sweep owns one slot of SweepStepCounters, distinct from every other sweep's. That is
    // why Sweep02 and Sweep06 do not disturb each other.
    EXPECT_TRUE(row.counter >= 0 && row.counter < SweepPoolCount);
    EXPECT_TRUE(counters.insert(row.counter).second) << "counter shared";
    EXPECT_TRUE(row.sign == 1.0f || row.sign == -1.0f);
  }
  EXPECT_EQ(seen, PoolsOfKind(KindSweep));

  const char* pairs[][2] = {{"Stage1Sweep01", "Stage1Sweep02"},
                            {"Stage1Sweep03", "Stage1Sweep04"},
                            {"Stage1Sweep05", "Stage1Sweep06"}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(testing::Message() << pair[0] << " / " << pair[1]);
    const SweepRow& a = RowOf(SweepRows, pair[0]);
    const SweepRow& b = RowOf(SweepRows, pair[1]);
    // All sweeps share centre 210, the boss's muzzle axis used in the mirror test.
    EXPECT_EQ(a.centre, 210.0f);
    EXPECT_EQ(a.centre, b.centre);
    EXPECT_EQ(a.muzzle, -b.muzzle);
    EXPECT_EQ(a.muzzleY, b.muzzleY);
    // The signs are opposite, so the two members of a pair turn in opposite directions from the
    // same first step.
    EXPECT_EQ(a.sign, -b.sign);
  }
}

// ---- Drawing ----------------------------------------------------------------------

uint32_t FrameColor(int32_t f) { return static_cast<uint32_t>(10 * (f + 1)) << 16 | 0x40A0u; }
// Plain colours that make an edge row or column easy to tell apart from the body of a picture.
constexpr uint32_t Green = 0x00C000;
constexpr uint32_t Red = 0xE00000;

class AnglePoolDrawing : public game_test::GameTest {
 protected:
  // With no frame time, drawing and moving leave positions as placed, so the pixel checks look at
  // known coordinates.
  void SetUp() override {
    GameTest::SetUp();
    GameSrand(3);
    ResetStagePools();
    FrameDelta = 0.0f;
  }
  // Writes the test bitmap and swaps it into the sprite slot. The assertion stops the test if the
  // swap does not report 1.
  void Swap(const char* file, SpriteHandle slot, int w, int h, const game_test::PixelFn& fn) {
    game_test::WriteBmp(Dir + file, w, h, fn);
    ASSERT_EQ(zoDraw::SwapObject(file, slot, 0), 1);
  }
};

TEST_F(AnglePoolDrawing, AnimatedRecordsAdvanceOneFramePerDrawAndWrapAt24) {
  // A strip of 24 frames, each 20 px wide, with frame f filled with FrameColor(f).
  Swap("IMAGE/VAL20241.BMP", SprVal20241, 480, 20, [](int x, int) { return FrameColor(x / 20); });
  const int32_t left = Layout.FieldLeft + 100;
  // The pixel at (left + 10, 210) lies inside the 20 by 20 bullet drawn at (left, 200).
  Place(PoolStage1Sweep02, 0, static_cast<float>(left), 200.0f);
  Rec(PoolStage1Sweep02, 0).frame = 22;
  const int32_t parkedFrame = Rec(PoolStage1Sweep02, 1).frame;
  // Each draw shows the current frame and then advances it. Starting from 22, the frames wrap
  // through 23, 0 and 1, leaving 2.
  for (int32_t f : {22, 23, 0, 1}) {
    zoDraw::ClearBackBuffer();
    DrawStage1Sweep02();
    EXPECT_TRUE(game_test::Near(game_test::PixelAt(left + 10, 210), FrameColor(f))) << f;
  }
  EXPECT_EQ(Rec(PoolStage1Sweep02, 0).frame, 2);
  // Parked record 1 was drawn four times as well, so its frame moved on by 4 modulo 24.
  EXPECT_EQ(Rec(PoolStage1Sweep02, 1).frame, (parkedFrame + 4) % 24) << "parked records animate too";
}

TEST_F(AnglePoolDrawing, FortyPixelBulletsDraw39By39) {
  // The picture's last column and last row are red, so drawing them would leave red pixels.
  Swap("IMAGE/VAL40L2.BMP", SprVal40l2, 40, 40, [](int x, int y) { return x == 39 || y == 39 ? Red : Green; });
  const int32_t left = Layout.FieldLeft + 100;
  Place(PoolStage2Spread06, 0, static_cast<float>(left), 200.0f);
  zoDraw::ClearBackBuffer();
  DrawStage2Spread06();
  // The pixel at offset (38, 38) is the corner of the 39 by 39 area that is drawn.
  EXPECT_TRUE(game_test::Near(game_test::PixelAt(left + 38, 238), Green));
  // Column 39 and row 39 stay blank, so the picture's last column and row are not copied.
  EXPECT_EQ(game_test::PixelAt(left + 39, 220), 0u);
  EXPECT_EQ(game_test::PixelAt(left + 20, 239), 0u);
}

TEST_F(AnglePoolDrawing, StoppedFanStreamIsDrawnWhereItStands) {
  // Top row red: a picture drawn one row too high would show green at y = 0.
  Swap("IMAGE/VALL301.BMP", SprVall301, 30, 30, [](int, int y) { return y == 0 ? Red : Green; });
  const int32_t left = Layout.FieldLeft + 100;
  // An idle record at (left + 0.9, -0.9) truncates to (left, 0). Flooring would give y = -1
  // instead.
  Place(PoolStage1Fan03, 0, static_cast<float>(left) + 0.9f, -0.9f, 0);
  zoDraw::ClearBackBuffer();
  DrawStage1Fan03();
  // Red at y = 0 shows that the top row landed on row 0, and that an idle record is still drawn.
  EXPECT_TRUE(game_test::Near(game_test::PixelAt(left, 0), Red)) << "truncated toward zero";
  EXPECT_TRUE(game_test::Near(game_test::PixelAt(left + 29, 1), Green));
  // Columns left - 1 and left + 30 stay blank, which confirms the 30-pixel width starting exactly
  // at left.
  EXPECT_EQ(game_test::PixelAt(left + 30, 1), 0u);
  EXPECT_EQ(game_test::PixelAt(left - 1, 1), 0u);
}

}  // namespace
