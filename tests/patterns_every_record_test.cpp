// The stage's pool pass reaches every record of every boss pool: through the
// pool table it moves and hit-tests the first, a middle and the last record of
// each pool, so a pass over the pools or over a pool's records that stops one
// short shows here.
#include <gtest/gtest.h>

#include <string>

#include "engine/zoSystem.h"
#include "layout/layout.h"
#include "patterns/pool_pass.h"
#include "patterns/pool_table.h"
#include "tests/game_fixture.h"
#include "world/tables_ship.h"

namespace {

struct Point {
  float x, y;
};

// The frame time keeps every straight move below to quarter pixels, so where
// a record ends is exact.
constexpr float Frame = 0.25f;
const Point Start = {static_cast<float>(Layout.ScreenWidth / 2), static_cast<float>(Layout.ScreenHeight / 2)};
// Where record 0 waits while another record flies: on the screen, since fans
// and curls stop the whole pool once record 0 is off it, and far from the ship.
const Point RecordZeroWaits = {10.0f, 10.0f};

// From the ship's corner, a point inside the hit box of every bullet of the
// pool: 20 lies on the edge of two boxes (one ends there, one starts there),
// and the pellets' box starts lower than all others.
Point HitPoint(int32_t pool) { return PoolTable[pool].kind == KindPellet ? Point{17, 27} : Point{17, 20}; }

// Record k flying from the start: straight right at 40 px/s, or falling at
// its pool's speed.
void Arm(int32_t pool, int32_t k) {
  switch (PoolTable[pool].recordType) {
    case RecordAngle: {
      AngleBullet& r = AnglePool(pool)[k];
      r = AngleBullet{};
      r.x = Start.x;
      r.y = Start.y;
      r.speed = 40.0f;
      r.active = 1;
      break;
    }
    case RecordFalling: {
      FallingBullet& r = FallingPool(pool)[k];
      r = FallingBullet{};
      r.x = Start.x;
      r.y = Start.y;
      r.active = 1;
      break;
    }
    default: {
      CurlBullet& r = CurlPool(pool)[k];
      r = CurlBullet{};
      r.x = Start.x;
      r.y = Start.y;
      r.speed = 40.0f;
      r.active = 1;
      break;
    }
  }
}

// Record 0 idle at a place of the screen.
void WaitAt(int32_t pool, Point p) {
  switch (PoolTable[pool].recordType) {
    case RecordAngle: AnglePool(pool)[0].x = p.x; AnglePool(pool)[0].y = p.y; break;
    case RecordFalling: FallingPool(pool)[0].x = p.x; FallingPool(pool)[0].y = p.y; break;
    default: CurlPool(pool)[0].x = p.x; CurlPool(pool)[0].y = p.y; break;
  }
}

Point Where(int32_t pool, int32_t k) {
  switch (PoolTable[pool].recordType) {
    case RecordAngle: return {AnglePool(pool)[k].x, AnglePool(pool)[k].y};
    case RecordFalling: return {FallingPool(pool)[k].x, FallingPool(pool)[k].y};
    default: return {CurlPool(pool)[k].x, CurlPool(pool)[k].y};
  }
}

// The pass of the pool's stage, as the stage frame runs it: every pool of the
// stage moved and drawn.
void RunStagePass(int32_t pool) {
  if (pool < Stage1PoolEnd) {
    RunStage1PoolPass();
  } else {
    RunStage2PoolPass();
  }
}

class EveryPoolRecord : public game_test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ResetStagePools();
    FrameDelta = Frame;
  }
  void TearDown() override {
    GameTest::TearDown();
    game_test::ResetEveryModule();
  }

  // Record k alone in flight in its pool, the ship at the given corner.
  static void Fly(int32_t pool, int32_t k, Point ship) {
    ResetPool(pool);
    WaitAt(pool, RecordZeroWaits);
    Arm(pool, k);
    Ship.x = ship.x;
    Ship.y = ship.y;
    ShipAlive = 1;
    RunStagePass(pool);
  }
};

TEST_F(EveryPoolRecord, TheStagePassMovesAndHitTestsTheFirstAMiddleAndTheLastRecordOfEveryPool) {
  for (int32_t pool = Stage1PoolFirst; pool < Stage2PoolEnd; pool++) {
    const int32_t count = PoolTable[pool].count;
    for (int32_t k : {0, count / 2, count - 1}) {
      SCOPED_TRACE(std::string(PoolTable[pool].name) + " record " + std::to_string(k) + " of " +
                   std::to_string(count));
      // Far from the ship: it moves, and hits nothing.
      Fly(pool, k, Point{-5000.0f, -5000.0f});
      const Point end = Where(pool, k);
      EXPECT_TRUE(end.x != Start.x || end.y != Start.y) << "not moved";
      EXPECT_EQ(ShipAlive, 1);
      // Again, with the ship where that end lies in its box.
      const Point hit = HitPoint(pool);
      Fly(pool, k, Point{end.x - hit.x, end.y - hit.y});
      EXPECT_EQ(ShipAlive, 0) << "not hit-tested";
    }
  }
}

}  // namespace
