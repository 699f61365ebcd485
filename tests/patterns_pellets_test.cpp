// Pellet sprays: the nine points around the boss's centre line, the drift that
// is stepped once per record's turn, and the animated picture.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/zoDraw.h"
#include "engine/zoSystem.h"
#include "game/resets.h"
#include "layout/layout.h"
#include "patterns/pellets.h"
#include "patterns/pool_pass.h"
#include "patterns/pool_table.h"
#include "tests/game_fixture.h"
#include "world/tables_bosses.h"
#include "world/tables_park.h"
#include "world/tables_ship.h"

namespace {

const float FieldShift = static_cast<float>(Layout.FieldLeft - 140);

struct PelletEntry {
  int32_t pool;
  void (*spawn)();
  void (*move)();
  void (*draw)();
};

#define PELLET_ENTRY(name) {Pool##name, Spawn##name, Move##name, Draw##name},
const PelletEntry Entries[] = {PELLET_POOLS(PELLET_ENTRY)};
#undef PELLET_ENTRY

class Pellets : public ::testing::Test {
 protected:
  void SetUp() override {
    game_test::ResetEveryModule();
    savedDelta = FrameDelta;
    ResetEnemyTables();
    FrameDelta = 0.0f;
    ShipAlive = 1;
    Ship.x = FieldShift + 250.0f;
    Ship.y = 300.0f;
    Stage2Boss.x = FieldShift + 64.0f;
    Stage2Boss.y = 20.0f;
  }
  void TearDown() override { FrameDelta = savedDelta; }
  float savedDelta = 0.0f;
};

const PelletRow& Row(int32_t pool) {
  const PelletRow* row = PelletRowOf(pool);
  EXPECT_NE(row, nullptr);
  return row != nullptr ? *row : PelletRows[0];
}

TEST(PelletTables, PointsAndDriftsMirrorAboutTheBoss) {
  int32_t pelletPools = 0;
  for (const PoolInfo& info : PoolTable) pelletPools += info.kind == KindPellet;
  EXPECT_EQ(pelletPools, PelletPoolCount);
  for (const PelletRow& row : PelletRows) {
    SCOPED_TRACE(PoolTable[row.pool].name);
    EXPECT_EQ(PoolTable[row.pool].kind, KindPellet);
    EXPECT_EQ(PelletRowOf(row.pool), &row);
    EXPECT_EQ(row.motion.groupSize, PoolTable[row.pool].count);
    EXPECT_LE(row.motion.groupSize, MaxFallingGroup);
    EXPECT_EQ(row.motion.driftMode, DriftEveryTurn);
    // Every drift has its opposite in the pool.
    for (int32_t i = 0; i < row.motion.groupSize; i++) {
      bool opposite = false;
      for (int32_t j = 0; j < row.motion.groupSize; j++) opposite = opposite || row.motion.drift[j] == -row.motion.drift[i];
      EXPECT_TRUE(opposite) << "record " << i;
    }
  }
  const std::pair<int32_t, int32_t> mirrors[] = {
      {PoolStage2Pellet01, PoolStage2Pellet01}, {PoolStage2Pellet02, PoolStage2Pellet03},
      {PoolStage2Pellet04, PoolStage2Pellet04}, {PoolStage2Pellet05, PoolStage2Pellet06},
      {PoolStage2Pellet07, PoolStage2Pellet08}, {PoolStage2Pellet09, PoolStage2Pellet09},
  };
  const float halfPellet = (PelletPicture.right - PelletPicture.left) / 2.0f;
  for (const auto& [a, b] : mirrors) {
    SCOPED_TRACE(std::string(PoolTable[a].name) + " / " + PoolTable[b].name);
    EXPECT_EQ(PelletSprayX + Row(a).dx + halfPellet - 250, 250 - (PelletSprayX + Row(b).dx + halfPellet));
    EXPECT_EQ(Row(a).dy, Row(b).dy);
    EXPECT_EQ(Row(a).motion.fall, Row(b).motion.fall);
    EXPECT_EQ(PoolTable[a].count, PoolTable[b].count);
  }
}

TEST_F(Pellets, EachSpawnerArmsItsPoolOnItsPoint) {
  const std::pair<float, float> points[] = {
      {242, 200}, {212, 110}, {272, 110}, {242, 200}, {192, 150},
      {292, 150}, {162, 110}, {322, 110}, {242, 200},
  };
  const int32_t counts[] = {2, 2, 2, 3, 3, 3, 3, 3, 4};
  ASSERT_EQ(sizeof Entries / sizeof Entries[0], 9u);
  for (int32_t p = 0; p < 9; p++) {
    const PelletEntry& e = Entries[p];
    SCOPED_TRACE(PoolTable[e.pool].name);
    ASSERT_EQ(PoolTable[e.pool].count, counts[p]);
    std::vector<int32_t> frames;
    for (int32_t r = 0; r < counts[p]; r++) frames.push_back(FallingPool(e.pool)[r].frame);
    e.spawn();
    for (int32_t r = 0; r < counts[p]; r++) {
      const FallingBullet& rec = FallingPool(e.pool)[r];
      EXPECT_EQ(rec.active, 1);
      EXPECT_EQ(rec.x, Stage2Boss.x + points[p].first);
      EXPECT_EQ(rec.y, Stage2Boss.y + points[p].second);
      EXPECT_EQ(rec.frame, frames[r]);  // the animation runs on
    }
  }
}

TEST_F(Pellets, ASpawnerLeavesFallingRecordsAlone) {
  FallingBullet* records = FallingPool(PoolStage2Pellet05);
  records[1].active = 1;
  records[1].x = FieldShift + 111.0f;
  records[1].y = 222.0f;
  SpawnStage2Pellet05();
  EXPECT_EQ(records[0].x, Stage2Boss.x + 192);
  EXPECT_EQ(records[2].y, Stage2Boss.y + 150);
  EXPECT_EQ(records[1].x, FieldShift + 111.0f);
  EXPECT_EQ(records[1].y, 222.0f);
  // Nothing idle: a second call changes nothing.
  FrameDelta = 0.25f;
  MoveStage2Pellet05();
  const std::vector<FallingBullet> before(records, records + 3);
  SpawnStage2Pellet05();
  for (int32_t r = 0; r < 3; r++) EXPECT_EQ(records[r].x, before[r].x);
}

// Over a frame each pellet drifts by its step times the pool's records: the
// step is taken again at every record's turn. Idle records drift too, at the
// park height.
TEST_F(Pellets, EffectiveDriftIsTheStepTimesTheRecords) {
  const std::vector<float> effective[] = {
      {-30, 30}, {-30, 30}, {-30, 30}, {-39, 0, 39}, {-39, 0, 39},
      {-39, 0, 39}, {-39, 0, 39}, {-39, 0, 39}, {-28, 28, -80, 80},
  };
  FrameDelta = 0.25f;
  for (int32_t p = 0; p < 9; p++) {
    const PelletEntry& e = Entries[p];
    SCOPED_TRACE(PoolTable[e.pool].name);
    for (int32_t r = 0; r < PoolTable[e.pool].count; r++) FallingPool(e.pool)[r].x = 1000.0f;
    e.move();
    for (int32_t r = 0; r < PoolTable[e.pool].count; r++) {
      const FallingBullet& rec = FallingPool(e.pool)[r];
      EXPECT_EQ(rec.x, 1000.0f + effective[p][r] * 0.25f) << "record " << r;
      EXPECT_EQ(rec.y, ParkY);
      EXPECT_EQ(rec.active, 0);
    }
  }
}

// At 60 frames a second the two pellets of Stage2Pellet01, armed on one point,
// are a pixel apart after one frame and part at 60 px/s, level with each other.
TEST_F(Pellets, APairPartsAPixelPerFrameAt60Fps) {
  Stage2Boss.x = FieldShift + 70.0f;
  Stage2Boss.y = 0.0f;
  FrameDelta = 1.0f / 60.0f;
  SpawnStage2Pellet01();
  MoveStage2Pellet01();
  const FallingBullet* records = FallingPool(PoolStage2Pellet01);
  EXPECT_NEAR(records[1].x - records[0].x, 1.0f, 1e-4f);
  EXPECT_NEAR(records[0].x, Stage2Boss.x + 242 - 0.5f, 1e-4f);
  EXPECT_EQ(records[0].y, records[1].y);
  EXPECT_NEAR(records[0].y, 200 + 140.0f / 60, 1e-4f);
  for (int32_t frame = 2; frame <= 60; frame++) MoveStage2Pellet01();
  EXPECT_NEAR(records[1].x - records[0].x, 60.0f, 1e-3f);
  EXPECT_EQ(records[0].y, records[1].y);
}

// A record is hit-tested after the steps taken up to its own turn: record k
// has drifted k + 1 steps, the rest of its frame's drift comes after.
TEST_F(Pellets, AHitSeesTheDriftStepsUpToTheRecordsTurn) {
  struct Case {
    int32_t record;
    float startDx;  // from the ship, before the frame
    bool hits;
  };
  // One step is 15 x 0.25 = 3.75 px; the box starts 14 px right of the ship.
  const Case cases[] = {
      {0, 14 + 3.75f, true},   // one step left: on the border
      {0, 14 + 3.74f, false},
      {1, 14 - 7.5f, true},    // two steps right: on the border
      {1, 14 - 7.51f, false},
  };
  FrameDelta = 0.25f;
  for (const Case& c : cases) {
    SCOPED_TRACE("record " + std::to_string(c.record) + " from " + std::to_string(c.startDx));
    ResetEnemyTables();
    FallingBullet& rec = FallingPool(PoolStage2Pellet01)[c.record];
    rec.active = 1;
    rec.x = Ship.x + c.startDx;
    rec.y = Ship.y + 24 - 140 * 0.25f;
    ShipAlive = 1;
    MoveStage2Pellet01();
    EXPECT_EQ(ShipAlive, c.hits ? 0 : 1);
    EXPECT_NEAR(rec.x, Ship.x + c.startDx + (c.record == 0 ? -7.5f : 7.5f), 1e-4f);
  }
}

class PelletPictures : public game_test::GameTest {};

TEST_F(PelletPictures, TheRecordsFrameIsDrawnThenAdvanced) {
  const auto color = [](int cell) -> uint32_t {
    return (0x10u + 0x20u * static_cast<uint32_t>(cell % 8)) << 16 | (0x30u + 0x40u * static_cast<uint32_t>(cell / 8)) << 8;
  };
  game_test::WriteBmp(Dir + "IMAGE/VAL1.BMP", 256, 16, [&](int x, int) { return color(x / 16); });
  ASSERT_EQ(zoDraw::SwapObject("IMAGE/VAL1.BMP", SprVal1, 0), 1);
  ResetEnemyTables();
  FallingBullet* records = FallingPool(PoolStage2Pellet09);
  for (const int32_t frame : {0, 9, 15}) {
    SCOPED_TRACE(frame);
    records[2].frame = frame;
    records[2].x = static_cast<float>(Layout.FieldLeft) + 50.9f;
    records[2].y = 100.2f;
    zoDraw::ClearBackBuffer();
    DrawStage2Pellet09();
    EXPECT_TRUE(game_test::Near(game_test::PixelAt(Layout.FieldLeft + 50, 100), color(frame)));
    EXPECT_TRUE(game_test::Near(game_test::PixelAt(Layout.FieldLeft + 65, 115), color(frame)));
    EXPECT_EQ(game_test::PixelAt(Layout.FieldLeft + 66, 100), 0u);
    EXPECT_EQ(records[2].frame, (frame + 1) % 16);
  }
}

}  // namespace
