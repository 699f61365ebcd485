// Curl waves: the mirrored tables, the wave's flight at 60 frames a second,
// the capped turn, the retirement by record 0, and a bullet that hits only
// where it is drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/zoDraw.h"
#include "engine/zoSystem.h"
#include "game/resets.h"
#include "layout/layout.h"
#include "patterns/curls.h"
#include "patterns/pool_pass.h"
#include "patterns/pool_table.h"
#include "tests/game_fixture.h"
#include "world/tables_bosses.h"
#include "world/tables_park.h"
#include "world/tables_ship.h"

namespace {

const float FieldShift = static_cast<float>(Layout.FieldLeft - 140);
const float ExtraHeight = static_cast<float>(Layout.ExtraHeight);

class Curls : public ::testing::Test {
 protected:
  void SetUp() override {
    game_test::ResetEveryModule();
    savedDelta = FrameDelta;
    ResetEnemyTables();
    FrameDelta = 0.0f;
    ShipAlive = 1;
    Ship.x = -5000.0f;  // out of every wave's way unless a test moves it
    Ship.y = -5000.0f;
    Stage2Boss.x = FieldShift + 70.0f;
    Stage2Boss.y = 0.0f;
  }
  void TearDown() override { FrameDelta = savedDelta; }
  float savedDelta = 0.0f;
};

TEST(CurlTables, TheTwoWavesMirrorEachOther) {
  ASSERT_EQ(PoolTable[PoolStage2Curl01].count, CurlWaveSize);
  ASSERT_EQ(PoolTable[PoolStage2Curl02].count, CurlWaveSize);
  EXPECT_EQ(CurlRowOf(PoolStage2Curl01), &CurlRows[0]);
  EXPECT_EQ(CurlRowOf(PoolStage2Curl02), &CurlRows[1]);
  EXPECT_EQ(CurlRowOf(PoolStage2Pellet01), nullptr);
  const CurlRow& a = CurlRows[0];
  const CurlRow& b = CurlRows[1];
  const float half = (a.picture.right - a.picture.left) / 2.0f;
  EXPECT_EQ(a.startX + half - 250, 250 - (b.startX + half));
  EXPECT_EQ(a.startY, b.startY);
  EXPECT_EQ(a.startAngle, -b.startAngle);
  EXPECT_EQ(a.turn, -b.turn);
  EXPECT_EQ(a.heading, -b.heading);
  EXPECT_EQ(a.pullXSign, -b.pullXSign);
  // The decimals as written, not float(pi / 5) and float(pi / 140).
  EXPECT_EQ(b.startAngle, 0.628319f);
  EXPECT_EQ(b.turn, 0.0224399f);
  EXPECT_NE(b.startAngle, static_cast<float>(3.14159265358979323846 / 5));
  for (int32_t k = 0; k < CurlWaveSize; k++) EXPECT_EQ(CurlMembers[k].pull, 16.0f - 7.0f * k) << k;
}

struct Flight {
  std::vector<int32_t> bottomFrame;  // first frame below the screen, per record
  int32_t idleFrame = 0;             // the frame in which the wave went idle
  int32_t turns = 0;                 // frames in which record 0 turned
  float highestTimer = 0.0f;
  bool leftByAnotherEdge = false;
};

// Flies a freshly armed wave until it goes idle, at a fixed frame time.
Flight Fly(int32_t pool, void (*spawn)(), void (*move)(), float frameTime) {
  Flight f;
  f.bottomFrame.assign(CurlWaveSize, 0);
  FrameDelta = frameTime;
  spawn();
  CurlBullet* records = CurlPool(pool);
  const float width = static_cast<float>(Layout.ScreenWidth);
  const float height = static_cast<float>(Layout.ScreenHeight);
  for (int32_t frame = 1; frame <= 2000 && f.idleFrame == 0; frame++) {
    const float angle = records[0].angle;
    move();
    // Records made idle stay where they stand, so this frame's places still count.
    for (int32_t k = 0; k < CurlWaveSize; k++) {
      const CurlBullet& rec = records[k];
      f.highestTimer = std::fmax(f.highestTimer, rec.turnTimer);
      if (rec.y > height && f.bottomFrame[k] == 0) f.bottomFrame[k] = frame;
      if (f.bottomFrame[k] == 0 && (rec.x + 30 < 0 || rec.x > width || rec.y + 30 < 0)) f.leftByAnotherEdge = true;
    }
    if (records[0].active == 0) {
      f.idleFrame = frame;
      break;
    }
    f.turns += records[0].angle != angle;
  }
  return f;
}

// With the boss resting at (70, 0) a wave leaves through the bottom edge,
// record 6 first in the 131st frame of its flight and record 0 last in the
// 194th, which retires the wave whole. The bottom edge is bottom-anchored, so
// the boss is lowered with it where the screen is taller.
TEST_F(Curls, AWaveAt60FpsLeavesThroughTheBottom) {
  struct Wave {
    int32_t pool;
    void (*spawn)();
    void (*move)();
  };
  const Wave waves[] = {{PoolStage2Curl01, SpawnStage2Curl01, MoveStage2Curl01},
                        {PoolStage2Curl02, SpawnStage2Curl02, MoveStage2Curl02}};
  for (const Wave& w : waves) {
    SCOPED_TRACE(PoolTable[w.pool].name);
    ResetEnemyTables();
    Stage2Boss.x = FieldShift + 70.0f;
    Stage2Boss.y = ExtraHeight;
    const Flight f = Fly(w.pool, w.spawn, w.move, 1.0f / 60.0f);
    EXPECT_FALSE(f.leftByAnotherEdge);
    for (int32_t k = 0; k < CurlWaveSize; k++) {
      EXPECT_GE(f.bottomFrame[k], 131) << "record " << k;
      EXPECT_LE(f.bottomFrame[k], 194) << "record " << k;
    }
    EXPECT_EQ(f.bottomFrame[6], 131);
    EXPECT_EQ(f.bottomFrame[0], 194);
    EXPECT_EQ(f.idleFrame, 194);
    EXPECT_EQ(f.turns, 51);
    EXPECT_EQ(f.highestTimer, 18.0f);
    // Idle where they stand, turning state cleared.
    for (int32_t k = 0; k < CurlWaveSize; k++) {
      const CurlBullet& rec = CurlPool(w.pool)[k];
      EXPECT_EQ(rec.active, 0);
      EXPECT_NE(rec.x, ParkX);
      EXPECT_EQ(rec.turnTimer, 0.0f);
      EXPECT_EQ(rec.angle, CurlRowOf(w.pool)->startAngle);
      EXPECT_EQ(rec.pullX, 0.0f);
      EXPECT_EQ(rec.pullY, 0.0f);
    }
  }
}

// Both waves armed together fly as mirror images about boss x + 250.
TEST_F(Curls, TheWavesFlyAsMirrorImages) {
  FrameDelta = 1.0f / 60.0f;
  SpawnStage2Curl01();
  SpawnStage2Curl02();
  const float centre = Stage2Boss.x + 250.0f;
  for (int32_t frame = 1; frame <= 150; frame++) {
    MoveStage2Curl01();
    MoveStage2Curl02();
    for (int32_t k = 0; k < CurlWaveSize; k++) {
      const CurlBullet& a = CurlPool(PoolStage2Curl01)[k];
      const CurlBullet& b = CurlPool(PoolStage2Curl02)[k];
      ASSERT_EQ(a.active, 1);
      ASSERT_EQ(b.active, 1);
      ASSERT_NEAR((a.x + 15) - centre, centre - (b.x + 15), 0.01f) << "frame " << frame << " record " << k;
      ASSERT_EQ(a.y, b.y) << "frame " << frame << " record " << k;
      ASSERT_EQ(a.angle, -b.angle);
    }
  }
}

// The turn is taken once per frame while the timer, 20 per second, is at most
// 17; from 17 on the timer rests at 18 and the heading stays.
TEST_F(Curls, TheTurnTimerStopsAt18) {
  struct Case {
    float frameTime;
    float timer;
    bool turns;
  };
  const Case cases[] = {{0.5f, 10.0f, true}, {0.85f, 18.0f, true}, {0.9f, 18.0f, false}, {5.0f, 18.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frameTime);
    ResetEnemyTables();
    Stage2Boss.y = 200.0f;
    FrameDelta = c.frameTime;
    SpawnStage2Curl02();
    CurlBullet& rec = CurlPool(PoolStage2Curl02)[3];
    rec.y = 0;  // kept on screen whatever the step
    CurlPool(PoolStage2Curl02)[0].active = 0;
    CurlPool(PoolStage2Curl02)[0].x = FieldShift + 200;
    CurlPool(PoolStage2Curl02)[0].y = 100;
    MoveStage2Curl02();
    EXPECT_EQ(rec.active, 1);
    EXPECT_EQ(rec.turnTimer, c.timer);
    EXPECT_EQ(rec.angle, c.turns ? 0.628319f + 0.0224399f : 0.628319f);
    const float heading = rec.angle;
    FrameDelta = 0.01f;
    MoveStage2Curl02();
    if (c.timer == 18.0f) {
      EXPECT_EQ(rec.turnTimer, 18.0f);
      EXPECT_EQ(rec.angle, heading);
    }
  }
}

// A fresh record feels no pull in its first frame: every record has moved the
// same time along the same heading. From the second frame each has its own.
TEST_F(Curls, NoPullInTheFirstFrame) {
  FrameDelta = 1.0f / 60.0f;
  SpawnStage2Curl01();
  const float startX = Stage2Boss.x + 185;
  const float startY = Stage2Boss.y + 30;
  MoveStage2Curl01();
  const CurlBullet* records = CurlPool(PoolStage2Curl01);
  for (int32_t k = 0; k < CurlWaveSize; k++) {
    SCOPED_TRACE(k);
    EXPECT_NEAR((records[k].x - startX) / CurlMembers[k].speed, (records[0].x - startX) / CurlMembers[0].speed, 1e-5f);
    EXPECT_NEAR((records[k].y - startY) / CurlMembers[k].speed, (records[0].y - startY) / CurlMembers[0].speed, 1e-5f);
    EXPECT_EQ(records[k].pullX, CurlMembers[k].pull);
    EXPECT_EQ(records[k].pullY, CurlMembers[k].pull);
  }
}

// With the boss so high that record 0 is above the screen after its first
// move, the wave goes idle in that frame, where it is, and the next call re-arms it.
TEST_F(Curls, AWaveArmedTooHighIsRetiredAtOnce) {
  Stage2Boss.y = -200.0f;
  FrameDelta = 1.0f / 60.0f;
  SpawnStage2Curl01();
  MoveStage2Curl01();
  const CurlBullet* records = CurlPool(PoolStage2Curl01);
  for (int32_t k = 0; k < CurlWaveSize; k++) {
    EXPECT_EQ(records[k].active, 0);
    EXPECT_GT(records[k].y, -200.0f + 30);  // moved, not parked
    EXPECT_EQ(records[k].angle, -0.628319f);
  }
  Stage2Boss.y = 0.0f;
  SpawnStage2Curl01();
  for (int32_t k = 0; k < CurlWaveSize; k++) {
    EXPECT_EQ(records[k].active, 1);
    EXPECT_EQ(records[k].x, Stage2Boss.x + 185);
    EXPECT_EQ(records[k].y, 30.0f);
  }
}

// A wave in flight is not re-armed; an idle one gets the table's speeds back.
TEST_F(Curls, TheSpawnerArmsOnlyAnIdleWave) {
  CurlBullet* records = CurlPool(PoolStage2Curl02);
  for (int32_t k = 0; k < CurlWaveSize; k++) records[k].speed = 1.0f;
  SpawnStage2Curl02();
  for (int32_t k = 0; k < CurlWaveSize; k++) {
    EXPECT_EQ(records[k].speed, CurlMembers[k].speed);
    EXPECT_EQ(records[k].x, Stage2Boss.x + 285);
  }
  FrameDelta = 1.0f / 60.0f;
  MoveStage2Curl02();
  const std::vector<CurlBullet> before(records, records + CurlWaveSize);
  Stage2Boss.x += 40;
  SpawnStage2Curl02();
  for (int32_t k = 0; k < CurlWaveSize; k++) {
    EXPECT_EQ(records[k].x, before[k].x);
    EXPECT_EQ(records[k].angle, before[k].angle);
  }
}

// Box dx 0..30, dy 10..30, bounds included. Idle records are not drawn, so
// they never hit, wherever they stand; that includes records the mover has
// just made idle.
TEST_F(Curls, HitsOnlyWhereDrawn) {
  struct Probe {
    float dx, dy;
    int32_t active;
    bool recordZeroAway;  // record 0 off the screen: the wave goes idle in this call
    bool hits;
  };
  const Probe probes[] = {
      {0, 10, 1, false, true},       {30, 30, 1, false, true},     {0, 30, 1, false, true},
      {30, 10, 1, false, true},      {-0.5f, 20, 1, false, false}, {30.5f, 20, 1, false, false},
      {15, 9.5f, 1, false, false},   {15, 30.5f, 1, false, false}, {15, 20, 0, false, false},
      {15, 20, 1, true, false},
  };
  Ship.x = FieldShift + 250;
  Ship.y = 300;
  for (const int32_t pool : {PoolStage2Curl01, PoolStage2Curl02}) {
    for (const Probe& p : probes) {
      SCOPED_TRACE(std::string(PoolTable[pool].name) + " dx " + std::to_string(p.dx) + " dy " +
                   std::to_string(p.dy) + " active " + std::to_string(p.active));
      ResetEnemyTables();
      CurlBullet* records = CurlPool(pool);
      records[0].x = p.recordZeroAway ? FieldShift - 500 : FieldShift + 200;
      records[0].y = 100;
      records[4].active = p.active;
      records[4].x = Ship.x + p.dx;
      records[4].y = Ship.y + p.dy;
      ShipAlive = 1;
      MovePool(pool);
      EXPECT_EQ(ShipAlive, p.hits ? 0 : 1);
      EXPECT_EQ(records[4].x, Ship.x + p.dx);
    }
  }
}

class CurlPictures : public game_test::GameTest {};

TEST_F(CurlPictures, OnlyActiveRecordsAreDrawn) {
  struct Picture {
    const char* file;
    SpriteHandle slot;
    uint32_t color;
  };
  const Picture pictures[] = {
      {"IMAGE/VAL3017A.BMP", SprVal3017a, 0xE02020}, {"IMAGE/VAL3015A.BMP", SprVal3015a, 0x20E020},
      {"IMAGE/VAL3018A.BMP", SprVal3018a, 0x2020E0}, {"IMAGE/VAL3016A.BMP", SprVal3016a, 0xE0E020},
  };
  for (const Picture& p : pictures) {
    game_test::WriteBmp(Dir + p.file, 30, 30, game_test::Flat(p.color));
    ASSERT_EQ(zoDraw::SwapObject(p.file, p.slot, 0), 1);
  }
  ResetEnemyTables();
  const int32_t left = Layout.FieldLeft;
  for (const int32_t pool : {PoolStage2Curl01, PoolStage2Curl02}) {
    SCOPED_TRACE(PoolTable[pool].name);
    const uint32_t first = pool == PoolStage2Curl01 ? 0xE02020 : 0x2020E0;
    const uint32_t last = pool == PoolStage2Curl01 ? 0x20E020 : 0xE0E020;
    CurlBullet* records = CurlPool(pool);
    const float xs[] = {10.5f, 50, 90, 130, 170, 210, 250.9f};
    for (int32_t k = 0; k < CurlWaveSize; k++) {
      records[k].x = static_cast<float>(left) + xs[k];
      records[k].y = 100.7f;
      records[k].active = k != 1;
    }
    zoDraw::ClearBackBuffer();
    DrawPool(pool);
    EXPECT_TRUE(game_test::Near(game_test::PixelAt(left + 10, 100), first));
    EXPECT_TRUE(game_test::Near(game_test::PixelAt(left + 39, 129), first));
    EXPECT_EQ(game_test::PixelAt(left + 9, 100), 0u);
    EXPECT_EQ(game_test::PixelAt(left + 60, 110), 0u);  // record 1, idle
    EXPECT_TRUE(game_test::Near(game_test::PixelAt(left + 90, 110), first));
    EXPECT_TRUE(game_test::Near(game_test::PixelAt(left + 250, 110), last));
  }
}

}  // namespace
