// Every fan, spread, ring and group pool against its constants written out
// here, read by their effect: the pool is armed with the boss and the ship at
// known places, then flown one long frame, and the records must stand where
// their muzzle, aim point, turn and speed (or launch place, fall and drift)
// put them. The pools' tables are never read for an expectation, so a typo
// shared by a pool and its mirror image shows too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/game_rand.h"
#include "engine/zoSystem.h"
#include "game/game_state.h"
#include "layout/layout.h"
#include "patterns/fans.h"
#include "patterns/groups.h"
#include "patterns/pool_pass.h"
#include "patterns/pool_table.h"
#include "patterns/spreads.h"
#include "platform/headless/headless.h"
#include "tests/game_fixture.h"
#include "world/sprite_handles.h"
#include "world/tables_bosses.h"
#include "world/tables_ship.h"
#include "world/tables_units.h"

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double Degree = Pi / 180.0;
constexpr float Frame = 0.25f;  // long enough that an aim point 6 px off moves a bullet by a pixel
constexpr double Tolerance = 0.01;

float FieldX(float x) { return x + static_cast<float>(Layout.FieldLeft - 140); }

class PoolConstants : public ::testing::Test {
 protected:
  void SetUp() override {
    game_test::ResetEveryModule();
    GameSrand(11);
    ResetStagePools();
    Stage1Boss = BossRecord{};
    Stage1Boss.x = FieldX(110.0f);
    Stage1Boss.y = 10.0f;
    Stage2Boss = BossRecord{};
    Stage2Boss.x = FieldX(80.0f);
    Stage2Boss.y = 14.0f;
    Ship = ShipRecord{};
    Ship.x = FieldX(250.0f);
    Ship.y = 300.0f;
    ShipAlive = 1;
    FrameDelta = Frame;
  }
  // The armed pools, the bosses, the ship and the frame time go back to the
  // reset too, so the next test meets nothing of these.
  void TearDown() override { game_test::ResetEveryModule(); }
};

// ---- The fixture itself ------------------------------------------------------

// The fixture run by hand around a body of one's own.
struct PoolConstantsRun : PoolConstants {
  void TestBody() override {}
  void Start() { SetUp(); }
  void Finish() { TearDown(); }
};

// A value from every module the reset puts back, read by name. The first
// random number after the reset stands for the generator's state.
std::map<std::string, double> StateAfterReset() {
  return {
      {"ShipAlive", ShipAlive},
      {"FrameDelta", FrameDelta},
      {"Ship.x", Ship.x},
      {"Stage1Boss.x", Stage1Boss.x},
      {"Stage2Boss.y", Stage2Boss.y},
      {"Stage1Fan03 record 0 x", AnglePool(PoolStage1Fan03)[0].x},
      {"Stage1Group01 record 0 active", FallingPool(PoolStage1Group01)[0].active},
      {"UnitVolley record 0 active", AnglePool(PoolUnitVolley)[0].active},
      {"sweep counter 0", SweepStepCounters[0]},
      {"FormationUnit[0].active", FormationUnit[0].active},
      {"Score", Score},
      {"engine has quit", zoSystem::HasQuit() ? 1 : 0},
      {"refresh", plat::headless::RefreshHz()},
      {"next random number", GameRand()},
  };
}

// Whatever an earlier test left, the fixture starts from the reset every game
// test starts from; and what its own tests arm, it leaves behind nowhere.
TEST(PoolConstantsFixture, StartsFromTheResetAndLeavesItsStateBehindNowhere) {
  game_test::ResetEveryModule();
  const std::map<std::string, double> reset = StateAfterReset();
  game_test::ResetEveryModule();

  // What other tests leave: a unit flying, a volley and a sweep under way, a
  // score, the engine shut down, another refresh rate.
  FormationUnit[0].active = 1;
  AnglePool(PoolUnitVolley)[0].active = 1;
  SweepStepCounters[0] = 77;
  Score = 1234;
  zoSystem::Quit();
  plat::headless::SetRefreshHz(75);
  PoolConstantsRun run;
  run.Start();
  std::map<std::string, double> started = StateAfterReset();
  // The values the fixture sets for its own tests.
  for (const char* own : {"ShipAlive", "FrameDelta", "Ship.x", "Stage1Boss.x", "Stage2Boss.y",
                          "Stage1Fan03 record 0 x", "next random number"}) {
    started[own] = reset.at(own);
  }
  EXPECT_EQ(started, reset);

  // Then a body as the tests below have one: a stream armed and flown.
  SpawnStage1Fan03();
  MovePool(PoolStage1Fan03);
  run.Finish();
  EXPECT_EQ(StateAfterReset(), reset);
  game_test::ResetEveryModule();
}

const BossRecord& BossOf(int32_t stage) { return stage == 1 ? Stage1Boss : Stage2Boss; }

// Where a bullet from the muzzle along the angle stands after one frame.
std::pair<double, double> Flown(double mx, double my, double angle, double speed) {
  return {mx + std::cos(angle) * speed * Frame, my + std::sin(angle) * speed * Frame};
}

// The direction from the muzzle to the ship's corner plus (aim, aim).
double AimAngle(double mx, double my, float aim) {
  return std::atan2((Ship.y + aim) - my, (Ship.x + aim) - mx);
}

// ---- Aimed fans -------------------------------------------------------------------

struct FanCase {
  const char* name;
  void (*spawn)();
  int32_t pool;
  int32_t stage;
  float muzzleX;  // from the boss's x; y is always boss y + 100
  float aim;
  int32_t turn;   // tenths of pi, + clockwise
  bool plain;     // drawn with VALL302 rather than VALL301
};

const FanCase FanCases[] = {
    {"Stage1Fan02", SpawnStage1Fan02, PoolStage1Fan02, 1, 105, 15, 0, false},
    {"Stage1Fan03", SpawnStage1Fan03, PoolStage1Fan03, 1, 85, 15, 1, false},
    {"Stage1Fan04", SpawnStage1Fan04, PoolStage1Fan04, 1, 85, 9, 0, false},
    {"Stage1Fan05", SpawnStage1Fan05, PoolStage1Fan05, 1, 85, 9, -1, false},
    {"Stage1Fan06", SpawnStage1Fan06, PoolStage1Fan06, 1, 325, 15, 1, false},
    {"Stage1Fan07", SpawnStage1Fan07, PoolStage1Fan07, 1, 325, 15, 0, false},
    {"Stage1Fan08", SpawnStage1Fan08, PoolStage1Fan08, 1, 325, 15, -1, false},
    {"Stage1Fan10", SpawnStage1Fan10, PoolStage1Fan10, 1, 305, 15, 0, false},
    {"Stage2Fan01", SpawnStage2Fan01, PoolStage2Fan01, 2, 355, 15, 0, true},
    {"Stage2Fan02", SpawnStage2Fan02, PoolStage2Fan02, 2, 355, 15, 1, false},
    {"Stage2Fan03", SpawnStage2Fan03, PoolStage2Fan03, 2, 355, 15, 2, false},
    {"Stage2Fan04", SpawnStage2Fan04, PoolStage2Fan04, 2, 115, 15, 3, false},
    {"Stage2Fan05", SpawnStage2Fan05, PoolStage2Fan05, 2, 115, 15, 2, false},
    {"Stage2Fan06", SpawnStage2Fan06, PoolStage2Fan06, 2, 115, 15, 1, false},
    {"Stage2Fan07", SpawnStage2Fan07, PoolStage2Fan07, 2, 115, 15, 0, true},
    {"Stage2Fan08", SpawnStage2Fan08, PoolStage2Fan08, 2, 115, 15, -1, false},
    {"Stage2Fan09", SpawnStage2Fan09, PoolStage2Fan09, 2, 115, 15, -2, false},
    {"Stage2Fan10", SpawnStage2Fan10, PoolStage2Fan10, 2, 355, 15, -3, false},
    {"Stage2Fan11", SpawnStage2Fan11, PoolStage2Fan11, 2, 355, 15, -2, false},
    {"Stage2Fan12", SpawnStage2Fan12, PoolStage2Fan12, 2, 355, 15, -1, false},
};

const float FanSpeeds[2][FanRecordCount] = {{260, 280, 300, 320, 340}, {170, 200, 230, 250, 270}};

TEST_F(PoolConstants, EveryFanStreamLeavesItsMuzzleTowardsItsAimPointAtItsSpeeds) {
  for (const FanCase& c : FanCases) {
    SCOPED_TRACE(c.name);
    ResetStagePools();
    const BossRecord& boss = BossOf(c.stage);
    const double mx = boss.x + c.muzzleX;
    const double my = boss.y + 100.0;
    const double angle = AimAngle(mx, my, c.aim) + c.turn * Pi / 10.0;
    c.spawn();
    MovePool(c.pool);
    for (int32_t k = 0; k < FanRecordCount; k++) {
      SCOPED_TRACE("record " + std::to_string(k));
      const AngleBullet& r = AnglePool(c.pool)[k];
      const float speed = FanSpeeds[c.stage - 1][k];
      EXPECT_EQ(r.speed, speed);
      const auto [x, y] = Flown(mx, my, angle, speed);
      EXPECT_NEAR(r.x, x, Tolerance);
      EXPECT_NEAR(r.y, y, Tolerance);
    }
    const FanRow* row = FindPoolRow(FanRows, c.pool);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->picture->sprite, c.plain ? &SprVall302 : &SprVall301);
  }
}

// ---- Aimed spreads and rings ----------------------------------------------------------

struct VolleyCase {
  const char* name;
  int32_t pool;
  void (*fire)();
  void (*armSpread)(int32_t, int32_t);  // null for a ring
  void (*armRing)(int32_t);
  int32_t stage;
  int32_t groupSize, groups;
  int32_t period;
  std::vector<int32_t> thresholds;
  float muzzleX, muzzleY;  // from the boss's corner
  float aim;
  float speed;
};

const VolleyCase VolleyCases[] = {
    {"Stage1Spread01", PoolStage1Spread01, FireStage1Spread01, ArmStage1Spread01, nullptr, 1, 7, 4, 150,
     {30, 60, 90, 120}, 210, 130, 20, 200},
    {"Stage1Spread02", PoolStage1Spread02, FireStage1Spread02, ArmStage1Spread02, nullptr, 1, 7, 5, 130,
     {20, 40, 60, 80, 100}, 210, 130, 20, 200},
    {"Stage1Spread03", PoolStage1Spread03, FireStage1Spread03, ArmStage1Spread03, nullptr, 1, 5, 5, 260,
     {40, 80, 120, 160, 200}, 210, 130, 20, 220},
    {"Stage1Spread04", PoolStage1Spread04, FireStage1Spread04, ArmStage1Spread04, nullptr, 1, 5, 5, 260,
     {40, 80, 120, 160, 200}, 200, 130, 10, 220},
    {"Stage2Spread01", PoolStage2Spread01, FireStage2Spread01, ArmStage2Spread01, nullptr, 2, 11, 5, 260,
     {40, 80, 120, 160, 200}, 230, 130, 10, 220},
    {"Stage2Spread02", PoolStage2Spread02, FireStage2Spread02, ArmStage2Spread02, nullptr, 2, 11, 5, 260,
     {40, 80, 120, 160, 200}, 100, 130, 10, 220},
    {"Stage2Spread03", PoolStage2Spread03, FireStage2Spread03, ArmStage2Spread03, nullptr, 2, 11, 5, 260,
     {40, 80, 120, 160, 200}, 360, 130, 10, 220},
    {"Stage2Spread04", PoolStage2Spread04, FireStage2Spread04, ArmStage2Spread04, nullptr, 2, 3, 5, 260,
     {40, 80, 120, 160, 200}, 130, 130, 10, 220},
    {"Stage2Spread05", PoolStage2Spread05, FireStage2Spread05, ArmStage2Spread05, nullptr, 2, 3, 5, 260,
     {40, 80, 120, 160, 200}, 330, 130, 10, 220},
    {"Stage2Spread06", PoolStage2Spread06, FireStage2Spread06, ArmStage2Spread06, nullptr, 2, 7, 5, 260,
     {40, 80, 120, 160, 200}, 110, 130, 10, 220},
    {"Stage2Spread07", PoolStage2Spread07, FireStage2Spread07, ArmStage2Spread07, nullptr, 2, 7, 5, 260,
     {40, 80, 120, 160, 200}, 350, 130, 10, 220},
    {"Stage2Ring01", PoolStage2Ring01, FireStage2Ring01, nullptr, ArmStage2Ring01, 2, 12, 6, 200,
     {30, 50, 90, 110, 130, 150}, 140, 130, 20, 140},
    {"Stage2Ring02", PoolStage2Ring02, FireStage2Ring02, nullptr, ArmStage2Ring02, 2, 12, 6, 200,
     {30, 50, 90, 110, 130, 150}, 340, 130, 20, 140},
};

// A spread's bullets 12 degrees apart, its middle one at the aim point; a
// ring's twelve 30 degrees apart from the aim line on.
TEST_F(PoolConstants, EveryVolleyLeavesItsMuzzleTowardsItsAimPointAtItsSpeed) {
  for (const VolleyCase& c : VolleyCases) {
    SCOPED_TRACE(c.name);
    ResetStagePools();
    const BossRecord& boss = BossOf(c.stage);
    const double mx = boss.x + c.muzzleX;
    const double my = boss.y + c.muzzleY;
    const double aimed = AimAngle(mx, my, c.aim);
    for (int32_t i = 0; i < c.groupSize; i++) {
      if (c.armRing != nullptr) {
        c.armRing(i);
      } else {
        c.armSpread(i, 0);
      }
    }
    MovePool(c.pool);
    for (int32_t i = 0; i < c.groupSize; i++) {
      SCOPED_TRACE("record " + std::to_string(i));
      const AngleBullet& r = AnglePool(c.pool)[i];
      const double turn = c.armRing != nullptr ? i * 30 * Degree : (i - (c.groupSize - 1) / 2.0) * 12 * Degree;
      EXPECT_EQ(r.active, 1);
      EXPECT_EQ(r.speed, c.speed);
      const auto [x, y] = Flown(mx, my, aimed + turn, c.speed);
      EXPECT_NEAR(r.x, x, Tolerance);
      EXPECT_NEAR(r.y, y, Tolerance);
    }
  }
}

// Over a period and a bit, group g is armed exactly on the calls its
// threshold names, and on no other.
TEST_F(PoolConstants, EveryVolleyScheduleFiresItsGroupsOnTheirCounts) {
  for (const VolleyCase& c : VolleyCases) {
    SCOPED_TRACE(c.name);
    ResetStagePools();
    std::vector<std::pair<int32_t, int32_t>> expected, fired;
    const int32_t calls = c.period + c.thresholds[0];
    for (int32_t g = 0; g < c.groups; g++) {
      for (int32_t call = c.thresholds[static_cast<size_t>(g)]; call <= calls; call += c.period) {
        expected.emplace_back(call, g);
      }
    }
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(static_cast<int32_t>(c.thresholds.size()), c.groups);
    for (int32_t call = 1; call <= calls; call++) {
      c.fire();
      int32_t previousGroup = -1;
      for (int32_t i = 0; i < PoolTable[c.pool].count; i++) {
        AngleBullet& r = AnglePool(c.pool)[i];
        if (r.active == 0) continue;
        if (i / c.groupSize != previousGroup) fired.emplace_back(call, i / c.groupSize);
        previousGroup = i / c.groupSize;
        r.active = 0;  // so that the group may fire whenever its count comes
      }
    }
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(PoolTable[c.pool].count, c.groupSize * c.groups);
  }
}

// ---- Falling group formations ------------------------------------------------------

struct GroupCase {
  const char* name;
  int32_t pool;
  void (*fire)();
  void (*arm)(int32_t, int32_t);
  int32_t stage;
  int32_t groupSize, groups;
  int32_t period;
  std::vector<int32_t> thresholds;           // groups 0.. that fire
  std::vector<std::pair<float, float>> at;   // launch places from the boss, by place in group
  float fall;                                // px/s
  std::vector<float> drift;                  // px/s by place in group
};

const std::vector<int32_t> PairBeat = {10, 20, 30, 70, 80, 90, 130, 140};
const std::vector<int32_t> Tens = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
const std::vector<int32_t> Eighties = {80, 160, 240, 320, 400, 480, 560, 640, 720, 800};
const std::vector<int32_t> Sixties = {60, 120, 180, 240, 300, 360, 420, 480, 540, 600};
const std::vector<int32_t> Bursts = {10, 20, 30, 40, 100, 110, 120, 180, 190, 200};
const std::vector<float> Spreading5 = {-100, -50, 0, 50, 100};
const std::vector<float> Straight2 = {0, 0};

#define GROUP(name) #name, Pool##name, Fire##name, Arm##name
const GroupCase GroupCases[] = {
    {GROUP(Stage1Group01), 1, 7, 5, 140, {25, 50, 75, 100, 125},
     {{200, 154}, {200, 183}, {200, 194}, {200, 200}, {200, 194}, {200, 183}, {200, 154}},
     200, {-210, -140, -70, 0, 70, 140, 210}},
    {GROUP(Stage1Group02), 1, 2, 10, 150, PairBeat, {{120, 130}, {280, 130}}, 250, {-120, 120}},
    {GROUP(Stage1Group03), 1, 2, 10, 150, PairBeat, {{120, 130}, {280, 130}}, 280, Straight2},
    {GROUP(Stage1Group04), 1, 2, 10, 140, {10, 20, 30, 40, 50, 80, 90, 100, 110, 120},
     {{110, 170}, {310, 170}}, 200, Straight2},
    {GROUP(Stage1Group05), 1, 2, 10, 140, {10, 20, 30, 40, 50, 80, 90, 100, 110, 120},
     {{75, 150}, {345, 150}}, 200, Straight2},
    {GROUP(Stage1Group06), 1, 3, 10, 800, Sixties, {{90, 90}, {90, 113}, {90, 120}}, 120, {30, 60, 90}},
    {GROUP(Stage1Group07), 1, 3, 10, 800, Sixties, {{330, 90}, {330, 113}, {330, 120}}, 120, {-30, -60, -90}},
    {GROUP(Stage2Group01), 2, 5, 10, 230, {20, 40, 60, 80, 100, 120, 140, 160, 180, 200},
     {{240, 110}, {240, 133}, {240, 140}, {240, 133}, {240, 110}}, 130, Spreading5},
    {GROUP(Stage2Group02), 2, 2, 10, 150, PairBeat, {{150, 130}, {310, 130}}, 250, {-120, 120}},
    {GROUP(Stage2Group03), 2, 2, 10, 150, PairBeat, {{150, 130}, {310, 130}}, 280, Straight2},
    {GROUP(Stage2Group04), 2, 5, 10, 860, Eighties, {{200, 60}, {200, 83}, {200, 90}, {200, 83}, {200, 60}},
     120, Spreading5},
    {GROUP(Stage2Group05), 2, 5, 10, 860, Eighties, {{260, 60}, {260, 83}, {260, 90}, {260, 83}, {260, 60}},
     120, Spreading5},
    {GROUP(Stage2Group06), 2, 5, 10, 260, Bursts, {{110, 60}, {110, 83}, {110, 90}, {110, 83}, {110, 60}},
     120, Spreading5},
    {GROUP(Stage2Group07), 2, 5, 10, 260, Bursts, {{350, 60}, {350, 83}, {350, 90}, {350, 83}, {350, 60}},
     120, Spreading5},
    {GROUP(Stage2Group08), 2, 5, 10, 150, Tens, {{76, 50}, {98, 73}, {120, 80}, {142, 73}, {164, 50}}, 180,
     {-100, 0, 0, 0, 100}},
    {GROUP(Stage2Group09), 2, 5, 10, 150, Tens, {{316, 50}, {338, 73}, {360, 80}, {382, 73}, {404, 50}}, 180,
     {-100, 0, 0, 0, 100}},
};
#undef GROUP

// Group 1 armed at its places, then one frame of fall and drift.
TEST_F(PoolConstants, EveryGroupLaunchesFromItsPlacesAndFallsAndDriftsAtItsSpeeds) {
  for (const GroupCase& c : GroupCases) {
    SCOPED_TRACE(c.name);
    ResetStagePools();
    ASSERT_EQ(static_cast<int32_t>(c.at.size()), c.groupSize);
    ASSERT_EQ(static_cast<int32_t>(c.drift.size()), c.groupSize);
    const BossRecord& boss = BossOf(c.stage);
    const int32_t base = c.groupSize;
    for (int32_t i = 0; i < c.groupSize; i++) c.arm(base + i, base);
    for (int32_t i = 0; i < c.groupSize; i++) {
      SCOPED_TRACE("place " + std::to_string(i));
      const FallingBullet& r = FallingPool(c.pool)[base + i];
      EXPECT_EQ(r.active, 1);
      EXPECT_EQ(r.x, boss.x + c.at[static_cast<size_t>(i)].first);
      EXPECT_EQ(r.y, boss.y + c.at[static_cast<size_t>(i)].second);
    }
    MovePool(c.pool);
    for (int32_t i = 0; i < c.groupSize; i++) {
      SCOPED_TRACE("place " + std::to_string(i));
      const FallingBullet& r = FallingPool(c.pool)[base + i];
      EXPECT_NEAR(r.x, boss.x + c.at[static_cast<size_t>(i)].first + c.drift[static_cast<size_t>(i)] * Frame,
                  Tolerance);
      EXPECT_NEAR(r.y, boss.y + c.at[static_cast<size_t>(i)].second + c.fall * Frame, Tolerance);
    }
  }
}

TEST_F(PoolConstants, EveryGroupScheduleFiresItsGroupsOnTheirSteps) {
  for (const GroupCase& c : GroupCases) {
    SCOPED_TRACE(c.name);
    ResetStagePools();
    EXPECT_EQ(PoolTable[c.pool].count, c.groupSize * c.groups);
    std::vector<std::pair<int32_t, int32_t>> expected, fired;
    const int32_t steps = c.period + c.thresholds[0];
    for (size_t g = 0; g < c.thresholds.size(); g++) {
      for (int32_t step = c.thresholds[g]; step <= steps; step += c.period) {
        expected.emplace_back(step, static_cast<int32_t>(g));
      }
    }
    std::sort(expected.begin(), expected.end());
    for (int32_t step = 1; step <= steps; step++) {
      c.fire();
      int32_t previousGroup = -1;
      for (int32_t i = 0; i < PoolTable[c.pool].count; i++) {
        FallingBullet& r = FallingPool(c.pool)[i];
        if (r.active == 0) continue;
        if (i / c.groupSize != previousGroup) fired.emplace_back(step, i / c.groupSize);
        previousGroup = i / c.groupSize;
        r.active = 0;
      }
    }
    EXPECT_EQ(fired, expected);
  }
}

}  // namespace
