// Boss-hit debris: which rows a hit arms, how the pieces tumble and where
// they park again.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/game_rand.h"
#include "engine/zoDraw.h"
#include "game/debris.h"
#include "game/resets.h"
#include "layout/layout.h"
#include "tests/game_fixture.h"
#include "world/tables_bosses.h"
#include "world/tables_debris.h"
#include "world/tables_park.h"
#include "world/tables_weapons.h"

namespace {

using game_test::GameTest;
using game_test::Near;
using game_test::PixelAt;

constexpr uint32_t DebrisColor = 0xC0E030;

using Rows = DebrisPiece (*)[DebrisRowLength];

int Left() { return Layout.FieldLeft; }

bool Parked(const DebrisPiece& p) { return p.active == 0 && p.x == DebrisParkX && p.y == DebrisParkY; }

class GameDebris : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    game_test::WriteBmp(Dir + "IMAGE/HAHEN2.BMP", 14, 14, game_test::Flat(DebrisColor));
    ASSERT_EQ(zoDraw::SwapObject("IMAGE/HAHEN2.BMP", SprHahen2, 2), 1);
    ResetPlayerTables();  // debris parked, missiles idle
    ResetEnemyTables();
  }
};

struct Stage {
  const char* name;
  Rows rows;
  Rows otherRows;
  BossRecord* boss;
  void (*emit)();
  void (*move)();
  void (*draw)();
};

const Stage Stages[] = {
    {"stage 1", Stage1HitDebris, Stage2HitDebris, &Stage1Boss, EmitStage1BossDebris, MoveDebrisStage1,
     DrawDebrisStage1},
    {"stage 2", Stage2HitDebris, Stage1HitDebris, &Stage2Boss, EmitStage2BossDebris, MoveDebrisStage2,
     DrawDebrisStage2},
};

TEST_F(GameDebris, HitArmsEveryIdleRowAtItsOwnMissile) {
  const int dx = Layout.FieldLeft - 140;
  for (const Stage& s : Stages) {
    SCOPED_TRACE(s.name);
    ResetPlayerTables();
    Missiles[7] = MissileRecord{200 + dx, 150, 3.0f, 1};  // the one that hit
    Missiles[42] = MissileRecord{300 + dx, 400, 1.0f, 1};  // in flight elsewhere
    s.rows[42][1] = DebrisPiece{11.0f, 22.0f, 1};          // still tumbling
    s.emit();

    for (int p = 0; p < DebrisPiecesUsed; p++) {
      EXPECT_EQ(s.rows[7][p].active, 1);
      EXPECT_EQ(s.rows[7][p].x, static_cast<float>(223 + dx));
      EXPECT_EQ(s.rows[7][p].y, 150.0f);
      // An idle missile's row is armed too, at its waiting place.
      EXPECT_EQ(s.rows[0][p].active, 1);
      EXPECT_EQ(s.rows[0][p].x, static_cast<float>(ShotParkX + 23));
      EXPECT_EQ(s.rows[0][p].y, static_cast<float>(ShotParkY));
    }
    EXPECT_EQ(s.rows[42][0].x, static_cast<float>(323 + dx));
    EXPECT_EQ(s.rows[42][0].y, 400.0f);
    EXPECT_EQ(s.rows[42][2].x, static_cast<float>(323 + dx));
    EXPECT_EQ(s.rows[42][1].x, 11.0f);
    EXPECT_EQ(s.rows[42][1].y, 22.0f);
    // Only three pieces of a row are used; the other boss's table is left alone.
    for (int k = 0; k < DebrisRowCount; k++) {
      EXPECT_TRUE(Parked(s.rows[k][DebrisPiecesUsed])) << k;
      for (int p = 0; p < DebrisPiecesUsed; p++) EXPECT_TRUE(Parked(s.otherRows[k][p])) << k;
    }
  }
}

TEST_F(GameDebris, LaterHitsInTheSameFrameChangeNothing) {
  Missiles[3] = MissileRecord{150, 120, 0.0f, 1};
  Missiles[4] = MissileRecord{170, 130, 0.0f, 1};
  Missiles[5] = MissileRecord{190, 140, 0.0f, 1};
  EmitStage1BossDebris();
  std::vector<DebrisPiece> first(&Stage1HitDebris[0][0], &Stage1HitDebris[0][0] + DebrisRowCount * DebrisRowLength);
  // The hit pass moves each missile before it tests it.
  Missiles[4].y -= 30;
  EmitStage1BossDebris();
  Missiles[5].y -= 30;
  EmitStage1BossDebris();
  EXPECT_EQ(std::memcmp(first.data(), Stage1HitDebris, sizeof Stage1HitDebris), 0);
  EXPECT_EQ(Stage1HitDebris[5][0].y, 140.0f);
}

// The jitter's two differences each take their left draw first, and every
// piece, idle or not, then draws its place on the park line.
TEST_F(GameDebris, PiecesTumbleInAFixedDrawOrder) {
  for (const Stage& s : Stages) {
    SCOPED_TRACE(s.name);
    ResetPlayerTables();
    s.boss->y = 0.0f;
    for (int k = 0; k < 10; k++) s.rows[k][0] = DebrisPiece{100.0f + k, 50.0f + k, 1};
    GameSrand(4321);
    s.move();

    GameSrand(4321);
    for (int k = 0; k < 10; k++) {
      const int a = GameRand() % 5;
      const int b = GameRand() % 5;
      const int c = GameRand() % 20;
      const int d = GameRand() % 12;
      GameRand();  // piece 0's park line
      GameRand();  // piece 1's
      GameRand();  // piece 2's
      EXPECT_EQ(s.rows[k][0].active, 1) << k;
      EXPECT_EQ(s.rows[k][0].x, 100.0f + k + a - b) << k;
      EXPECT_EQ(s.rows[k][0].y, 50.0f + k + c - d) << k;
    }
    EXPECT_TRUE(Parked(s.rows[10][0]));
  }
}

TEST_F(GameDebris, PieceParksOnTheLineBelowItsBoss) {
  const struct {
    float offset;  // from the line boss y + 320 + r after the frame's step
    bool parked;
  } cases[] = {{0.0f, true}, {-1.0f, false}, {-0.25f, false}, {5.0f, true}};
  for (const Stage& s : Stages) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << s.name << " offset " << c.offset);
      ResetPlayerTables();
      // Each mover measures from its own boss.
      Stage1Boss.y = -8.5f;
      Stage2Boss.y = 37.0f;
      GameSrand(99);
      const int a = GameRand() % 5;
      const int b = GameRand() % 5;
      const int sink = GameRand() % 20;
      const int lift = GameRand() % 12;
      const int r = GameRand() % 40;
      const float line = s.boss->y + 320.0f + static_cast<float>(r);
      s.rows[0][0] = DebrisPiece{60.0f, line + c.offset - static_cast<float>(sink - lift), 1};
      // An idle piece that is not at its park place is parked as well.
      s.rows[0][1] = DebrisPiece{60.0f, 2000.0f, 0};
      GameSrand(99);
      s.move();
      if (c.parked) {
        EXPECT_TRUE(Parked(s.rows[0][0]));
      } else {
        EXPECT_EQ(s.rows[0][0].active, 1);
        EXPECT_EQ(s.rows[0][0].x, 60.0f + static_cast<float>(a - b));
        EXPECT_EQ(s.rows[0][0].y, line + c.offset);
      }
      EXPECT_TRUE(Parked(s.rows[0][1]));
    }
  }
}

TEST_F(GameDebris, DrawerShowsTheUsedPiecesOfItsOwnTable) {
  for (const Stage& s : Stages) {
    SCOPED_TRACE(s.name);
    ResetPlayerTables();
    s.rows[5][2] = DebrisPiece{Left() + 50.9f, 60.0f, 0};  // drawn even when idle
    s.rows[199][0] = DebrisPiece{Left() + 100.0f, 100.0f, 1};
    s.rows[6][DebrisPiecesUsed] = DebrisPiece{Left() + 150.0f, 150.0f, 1};
    s.otherRows[6][0] = DebrisPiece{Left() + 200.0f, 200.0f, 1};
    zoDraw::ClearBackBuffer();
    s.draw();
    EXPECT_TRUE(Near(PixelAt(Left() + 50, 60), DebrisColor));
    EXPECT_TRUE(Near(PixelAt(Left() + 63, 73), DebrisColor));
    EXPECT_EQ(PixelAt(Left() + 64, 60), 0u);
    EXPECT_TRUE(Near(PixelAt(Left() + 105, 105), DebrisColor));
    EXPECT_EQ(PixelAt(Left() + 155, 155), 0u);
    EXPECT_EQ(PixelAt(Left() + 205, 205), 0u);
  }
}

}  // namespace
