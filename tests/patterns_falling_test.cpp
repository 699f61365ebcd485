// The falling mover the group formations and the pellet sprays share: hit boxes
// at their borders, the bottom edge, and the ship hit only by active records.
#include <gtest/gtest.h>

#include <string>

#include "engine/zoSystem.h"
#include "game/resets.h"
#include "layout/layout.h"
#include "patterns/pool_pass.h"
#include "patterns/pool_table.h"
#include "tests/game_fixture.h"
#include "world/tables_park.h"
#include "world/tables_ship.h"

namespace {

const float FieldShift = static_cast<float>(Layout.FieldLeft - 140);
const float Bottom = static_cast<float>(Layout.ScreenHeight);

class FallingMover : public ::testing::Test {
 protected:
  void SetUp() override {
    game_test::ResetEveryModule();
    savedDelta = FrameDelta;
    ResetEnemyTables();
    FrameDelta = 0.0f;
    ShipAlive = 1;
    Ship.x = FieldShift + 250.0f;
    Ship.y = 300.0f;
  }
  void TearDown() override { FrameDelta = savedDelta; }
  float savedDelta = 0.0f;
};

void ParkPool(int32_t pool) {
  for (int32_t r = 0; r < PoolTable[pool].count; r++) {
    FallingPool(pool)[r].active = 0;
    FallingPool(pool)[r].x = ParkX;
    FallingPool(pool)[r].y = ParkY;
  }
}

struct BoxCase {
  const char* pool;
  int32_t id;
  void (*move)();
  int32_t record;  // one whose drift is 0 where a drift would move it
  float lowX, highX, lowY, highY;
};

// The boxes as the game's bullets have them: bullet top-left minus ship top-left.
const BoxCase BoxCases[] = {
    {"Stage1Group01", PoolStage1Group01, MoveStage1Group01, 3, -10, 30, 0, 30},
    {"Stage1Group02", PoolStage1Group02, MoveStage1Group02, 0, 0, 20, 0, 20},
    {"Stage1Group03", PoolStage1Group03, MoveStage1Group03, 1, 0, 20, 0, 20},
    {"Stage1Group04", PoolStage1Group04, MoveStage1Group04, 0, 10, 30, 20, 30},
    {"Stage1Group07", PoolStage1Group07, MoveStage1Group07, 0, 10, 30, 20, 30},
    {"Stage2Group01", PoolStage2Group01, MoveStage2Group01, 2, 10, 30, 20, 30},
    {"Stage2Group05", PoolStage2Group05, MoveStage2Group05, 2, 0, 20, 0, 20},
    {"Stage2Group08", PoolStage2Group08, MoveStage2Group08, 1, 10, 30, 20, 30},
    {"Stage2Pellet04", PoolStage2Pellet04, MoveStage2Pellet04, 1, 14, 30, 24, 30},
};

struct Probe {
  float dx, dy;
  int32_t active;
  bool hits;
};

TEST_F(FallingMover, HitBoxBordersAndIdleRecords) {
  for (const BoxCase& c : BoxCases) {
    const float midX = (c.lowX + c.highX) / 2;
    const float midY = (c.lowY + c.highY) / 2;
    const Probe probes[] = {
        {c.lowX, c.lowY, 1, true},          {c.highX, c.highY, 1, true},
        {c.lowX, c.highY, 1, true},         {c.highX, c.lowY, 1, true},
        {c.lowX - 0.5f, midY, 1, false},    {c.highX + 0.5f, midY, 1, false},
        {midX, c.lowY - 0.5f, 1, false},    {midX, c.highY + 0.5f, 1, false},
        {midX, midY, 0, false},  // idle: never tested, even on the ship
    };
    for (const Probe& p : probes) {
      SCOPED_TRACE(std::string(c.pool) + " dx " + std::to_string(p.dx) + " dy " +
                   std::to_string(p.dy) + " active " + std::to_string(p.active));
      ParkPool(c.id);
      FallingBullet& rec = FallingPool(c.id)[c.record];
      rec.active = p.active;
      rec.x = Ship.x + p.dx;
      rec.y = Ship.y + p.dy;
      ShipAlive = 1;
      c.move();
      EXPECT_EQ(ShipAlive, p.hits ? 0 : 1);
      // A hit leaves the bullet where it is, still falling.
      EXPECT_EQ(rec.active, p.active);
      EXPECT_EQ(rec.x, Ship.x + p.dx);
      EXPECT_EQ(rec.y, Ship.y + p.dy);
    }
  }
}

TEST_F(FallingMover, ABulletThatHitFallsOnUntilTheBottom) {
  FallingBullet& rec = FallingPool(PoolStage1Group04)[0];
  rec.active = 1;
  rec.x = Ship.x + 20;
  rec.y = Ship.y + 25;
  MoveStage1Group04();
  ASSERT_EQ(ShipAlive, 0);
  FrameDelta = 0.25f;
  MoveStage1Group04();
  EXPECT_EQ(rec.active, 1);
  EXPECT_EQ(rec.y, Ship.y + 25 + 50);
  rec.y = Bottom;
  MoveStage1Group04();
  EXPECT_EQ(rec.active, 0);
  EXPECT_EQ(rec.x, ParkX);
  EXPECT_EQ(rec.y, ParkY);
}

struct BottomCase {
  const char* pool;
  int32_t id;
  void (*move)();
  int32_t record;  // a record without drift
  float fall;      // px/s
  float highX, highY;
};

// y exactly ScreenHeight after the move stays; a quarter pixel more is parked
// in the same frame, and a parked record no longer reaches the ship.
TEST_F(FallingMover, BottomEdge) {
  const BottomCase cases[] = {
      {"Stage1Group01", PoolStage1Group01, MoveStage1Group01, 3, 200, 30, 30},
      {"Stage1Group03", PoolStage1Group03, MoveStage1Group03, 0, 280, 20, 20},
      {"Stage2Group01", PoolStage2Group01, MoveStage2Group01, 2, 130, 30, 30},
      {"Stage2Group08", PoolStage2Group08, MoveStage2Group08, 3, 180, 30, 30},
      {"Stage2Pellet04", PoolStage2Pellet04, MoveStage2Pellet04, 1, 120, 30, 30},
  };
  FrameDelta = 0.25f;
  for (const BottomCase& c : cases) {
    for (const float beyond : {0.0f, 0.25f}) {
      SCOPED_TRACE(std::string(c.pool) + " beyond " + std::to_string(beyond));
      ParkPool(c.id);
      FallingBullet& rec = FallingPool(c.id)[c.record];
      rec.active = 1;
      rec.x = FieldShift + 300;
      rec.y = Bottom - c.fall * 0.25f + beyond;
      // Where the ship's box would still catch the record at the bottom.
      Ship.x = rec.x - c.highX;
      Ship.y = Bottom - c.highY + 0.25f;
      const float x = rec.x;
      ShipAlive = 1;
      c.move();
      if (beyond == 0.0f) {
        EXPECT_EQ(rec.active, 1);
        EXPECT_EQ(rec.y, Bottom);
        EXPECT_EQ(rec.x, x);
        EXPECT_EQ(ShipAlive, 0);
      } else {
        EXPECT_EQ(rec.active, 0);
        EXPECT_EQ(rec.x, ParkX);
        EXPECT_EQ(rec.y, ParkY);
        EXPECT_EQ(ShipAlive, 1);
      }
    }
  }
}

// Nothing stops a record at the sides or the top: only the bottom retires it.
TEST_F(FallingMover, NoLimitAtTheSidesOrTheTop) {
  FrameDelta = 0.25f;
  for (const float x : {-1.0e7f, FieldShift + 20.0f, FieldShift + 600.0f, 1.0e7f}) {
    SCOPED_TRACE(x);
    ParkPool(PoolStage1Group06);
    FallingBullet& rec = FallingPool(PoolStage1Group06)[2];
    rec.active = 1;
    rec.x = x;
    rec.y = -300.0f;
    MoveStage1Group06();
    EXPECT_EQ(rec.active, 1);
    EXPECT_EQ(rec.y, -300.0f + 30.0f);
    EXPECT_EQ(rec.x, x + 90 * 0.25f);
  }
}

// With no time passing nothing falls or drifts.
TEST_F(FallingMover, ZeroFrameTimeMovesNothing) {
  for (const int32_t pool : {PoolStage1Group01, PoolStage2Pellet09}) {
    ParkPool(pool);
    FallingBullet* records = FallingPool(pool);
    records[0].active = 1;
    records[0].x = FieldShift + 200;
    records[0].y = 100;
    MovePool(pool);
    EXPECT_EQ(records[0].x, FieldShift + 200);
    EXPECT_EQ(records[0].y, 100);
    EXPECT_EQ(records[1].x, ParkX);
  }
}

}  // namespace
