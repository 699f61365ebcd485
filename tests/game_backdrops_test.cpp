// The backdrop strips, the ground base and the star field: speeds by stage
// clock (bounds shared by two bands add), parking and respawn edges, where the
// tiles are drawn, and a still frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/game_rand.h"
#include "engine/zoDraw.h"
#include "engine/zoSystem.h"
#include "game/backdrops.h"
#include "game/game_state.h"
#include "game/resets.h"
#include "game/states.h"
#include "layout/layout.h"
#include "tests/game_fixture.h"
#include "world/sprite_handles.h"
#include "world/tables_backdrop.h"
#include "world/tables_park.h"

namespace {

using game_test::Near;
using game_test::PixelAt;

constexpr float Dt = 1.0f / 64.0f;  // every speed times this is exact

// Edges of a tile picture, so a pixel tells where the tile was put.
constexpr uint32_t LeftColumnColor = 0xE02020;
constexpr uint32_t RightColumnColor = 0x20E020;
constexpr uint32_t TopRowColor = 0x2020E0;
constexpr uint32_t BottomRowColor = 0xE0E020;
constexpr uint32_t BaseColor = 0x20E0E0;

struct StripOp {
  const char* name;
  void (*draw)();
  int32_t strip;
  const char* file;
  const SpriteHandle* sprite;
  uint32_t body;  // each strip's picture has its own colour inside the edges
};

const StripOp StripOps[] = {
    {"bottom", DrawBottomStrip, StripBottom, "IMAGE/BACK/BBACK8S.BMP", &SprBback8s, 0x602000},
    {"stage-1 middle", DrawStage1MiddleStrip, StripStage1Middle, "IMAGE/BACK/BBACK3S.BMP", &SprBback3s,
     0x006020},
    {"stage-1 top", DrawStage1TopStrip, StripStage1Top, "IMAGE/BACK/BBACK1S.BMP", &SprBback1s, 0x200060},
    {"stage-2 middle", DrawStage2MiddleStrip, StripStage2Middle, "IMAGE/BACK/BBACK4S.BMP", &SprBback4s,
     0x606000},
    {"stage-2 top", DrawStage2TopStrip, StripStage2Top, "IMAGE/BACK/BBACK2S.BMP", &SprBback2s, 0x006060},
};

const StripOp& OpFor(int32_t strip) {
  for (const StripOp& op : StripOps) {
    if (op.strip == strip) return op;
  }
  return StripOps[0];
}

uint32_t StarColor(int32_t kind) { return 0x30A000u + 0x200000u * static_cast<uint32_t>(kind); }

class GameBackdrops : public game_test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    for (const StripOp& op : StripOps) {
      const uint32_t body = op.body;
      game_test::WriteBmp(Dir + op.file, 360, 480, [body](int x, int y) {
        if (y == 0) return TopRowColor;
        if (y == 479) return BottomRowColor;
        if (x == 0) return LeftColumnColor;
        if (x == 359) return RightColumnColor;
        return body;
      });
      ASSERT_EQ(zoDraw::SwapObject(op.file, *op.sprite, 0), 1);
    }
    game_test::WriteBmp(Dir + "IMAGE/BACK/Kiti01.BMP", 360, 360, game_test::Flat(BaseColor));
    ASSERT_EQ(zoDraw::SwapObject("IMAGE/BACK/Kiti01.BMP", SprKiti01, 0), 1);
    // Seven 3-pixel star columns from x 139 in rows 70..79, nothing around them.
    game_test::WriteBmp(Dir + "IMAGE/MYMY.BMP", 224, 80, [](int x, int y) -> uint32_t {
      if (y < 70 || x < 139 || x >= 139 + 21) return 0;
      return StarColor((x - 139) / 3);
    });
    ASSERT_EQ(zoDraw::SwapObject("IMAGE/MYMY.BMP", SprMymy, 0), 1);
    ResetBackdrop();
    ParkStars();
  }
  void TearDown() override {
    FrameDelta = 0.0f;
    StageClock = 0.0f;
    GameTest::TearDown();
  }
  // Stars still, far above the screen: they neither show nor respawn.
  static void ParkStars() {
    for (StarRecord& s : Star) s = StarRecord{0, 0.0f, -10000.0f, 0.0f};
  }
};

const int32_t Dx = Layout.FieldLeft - 140;
const int32_t Dy = Layout.ExtraHeight;

struct SpeedCase {
  int32_t strip;
  float clock;
  int32_t speed;  // px/s
};

TEST_F(GameBackdrops, StripSpeedsFollowTheClockAndSharedBoundsAdd) {
  const SpeedCase cases[] = {
      {StripStage1Middle, 0.0f, 140},
      {StripStage1Middle, 499.5f, 140},
      {StripStage1Middle, 500.0f, 140 + 150},
      {StripStage1Middle, 500.5f, 150},
      {StripStage1Middle, 530.0f, 150 + 250},
      {StripStage1Middle, 640.0f, 550},
      {StripStage1Middle, 650.0f, 550 + 650},
      {StripStage1Middle, 1000.0f, 650 + 300},
      {StripStage1Middle, 1150.0f, 300 + 150},
      {StripStage1Middle, 1150.5f, 150},
      {StripStage1Middle, 20000.0f, 150},
      {StripBottom, 0.0f, 150},
      {StripBottom, 500.0f, 150 + 200},
      {StripBottom, 575.0f, 400},
      {StripBottom, 590.0f, 400 + 300},
      {StripBottom, 605.0f, 300},
      {StripBottom, 620.0f, 300 + 400},
      {StripBottom, 800.0f, 250},
      {StripBottom, 1000.0f, 250 + 200},
      {StripBottom, 1150.0f, 200 + 150},
      {StripBottom, 9000.0f, 150},
      {StripStage2Middle, 0.0f, 180},
      {StripStage2Middle, 400.0f, 180 + 200},
      {StripStage2Middle, 425.0f, 200},
      {StripStage2Middle, 450.0f, 200 + 250},
      {StripStage2Middle, 550.0f, 320 + 390},
      {StripStage2Middle, 650.0f, 450 + 400},
      {StripStage2Middle, 1000.5f, 360},
      {StripStage2Middle, 1150.0f, 360 + 240},
      {StripStage2Middle, 11000.0f, 240},
      {StripStage1Top, 0.0f, 130},
      {StripStage1Top, 500.0f, 130},
      {StripStage1Top, 1150.0f, 130},
      {StripStage2Top, 0.0f, 100},
      {StripStage2Top, 650.0f, 100},
      {StripStage2Top, 11000.0f, 100},
  };
  FrameDelta = Dt;
  for (const SpeedCase& c : cases) {
    SCOPED_TRACE(std::string(OpFor(c.strip).name) + " at clock " + std::to_string(c.clock));
    ResetBackdrop();
    StageClock = c.clock;
    OpFor(c.strip).draw();
    // Every tile scrolls, on screen or not; the skipped draws must not skip the move.
    int32_t wrong = 0;
    for (int32_t i = 0; i < BackdropTileCount; i++) {
      const BackdropTile& t = BackdropStrips[c.strip].tile[i];
      const float start = static_cast<float>(-480 * i + Dy);
      if (t.y != start + static_cast<float>(c.speed) * Dt || t.x != static_cast<float>(Layout.FieldLeft)) {
        if (wrong++ == 0) ADD_FAILURE() << "tile " << i << " at (" << t.x << ", " << t.y << ")";
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(GameBackdrops, StripsMoveOnlyThemselves) {
  FrameDelta = Dt;
  StageClock = 500.0f;
  DrawStage1MiddleStrip();
  for (int32_t s = 0; s < StripCount; s++) {
    if (s == StripStage1Middle) continue;
    SCOPED_TRACE(OpFor(s).name);
    EXPECT_EQ(BackdropStrips[s].tile[0].y, static_cast<float>(Dy));
    EXPECT_EQ(BackdropStrips[s].tile[BackdropTileCount - 1].y,
              static_cast<float>(-480 * (BackdropTileCount - 1) + Dy));
  }
}

TEST_F(GameBackdrops, TilesStandAtTheFieldFromTheSecondFrame) {
  const int32_t field = Layout.FieldLeft;
  const int32_t mid = Layout.ScreenHeight / 2;
  FrameDelta = 0.0f;
  for (const StripOp& op : StripOps) {
    SCOPED_TRACE(op.name);
    ResetBackdrop();
    // The reset's x shows for one frame: the bottom strip off screen, the
    // others 40 px left of the field.
    zoDraw::ClearBackBuffer();
    op.draw();
    if (op.strip == StripBottom) {
      EXPECT_EQ(PixelAt(field + 180, mid), 0u);
    } else {
      EXPECT_TRUE(Near(PixelAt(field, mid), op.body));
      EXPECT_TRUE(Near(PixelAt(field + 319, mid), RightColumnColor));
      EXPECT_EQ(PixelAt(field + 320, mid), 0u);
    }
    zoDraw::ClearBackBuffer();
    op.draw();
    EXPECT_TRUE(Near(PixelAt(field, mid), LeftColumnColor));
    EXPECT_TRUE(Near(PixelAt(field + 180, mid), op.body));
    EXPECT_TRUE(Near(PixelAt(field + 359, mid), RightColumnColor));
    // Tile 0 covers the field from ExtraHeight down; tile 1 sits right above it.
    EXPECT_TRUE(Near(PixelAt(field + 180, Dy), TopRowColor));
    EXPECT_TRUE(Near(PixelAt(field + 180, Layout.ScreenHeight - 1), BottomRowColor));
    if (Dy > 0) {
      EXPECT_TRUE(Near(PixelAt(field + 180, Dy - 1), BottomRowColor));
    }
  }
}

struct EdgeTileCase {
  int32_t clipTop, clipBottom;  // the clip rectangle's rows
  float y;       // tile 0's y; every other tile far below
  int32_t row;   // screen row probed
  uint32_t seen; // 0: nothing drawn there
};

// The strips skip tiles far from the clip rectangle before converting their
// rows; what is drawn must still follow the converted row exactly.
TEST_F(GameBackdrops, TilesTouchingTheClipEdgesAreDrawn) {
  const int32_t h = Layout.ScreenHeight;
  const float inf = std::numeric_limits<float>::infinity();
  const EdgeTileCase cases[] = {
      {0, h, static_cast<float>(h - 1), h - 1, TopRowColor},
      {0, h, static_cast<float>(h), h - 1, 0},
      {0, h, -479.0f, 0, BottomRowColor},
      {0, h, -479.5f, 0, BottomRowColor},  // truncated toward zero: -479
      {0, h, -480.0f, 0, 0},
      // A rectangle narrower than the screen.
      {100, 300, 299.5f, 299, TopRowColor},
      {100, 300, 300.0f, 299, 0},
      {100, 300, -379.9f, 100, BottomRowColor},
      {100, 300, -380.0f, 100, 0},
      // Rows that convert to 0 or to the ends of the int32 range.
      {0, h, std::numeric_limits<float>::quiet_NaN(), 0, TopRowColor},
      {0, h, inf, h - 1, 0},
      {0, h, -inf, 0, 0},
      {0, h, 3.0e9f, h - 1, 0},
      {0, h, -3.0e9f, 0, 0},
  };
  FrameDelta = 0.0f;
  for (const EdgeTileCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.clipTop) + ".." + std::to_string(c.clipBottom) + " y " + std::to_string(c.y));
    for (BackdropTile& t : BackdropStrips[StripStage1Top].tile) t = BackdropTile{0.0f, 100000.0f};
    BackdropStrips[StripStage1Top].tile[0] = BackdropTile{static_cast<float>(Layout.FieldLeft), c.y};
    zoDraw::ClearBackBuffer();
    zoDraw::SetClipRect(Layout.FieldLeft, c.clipTop, Layout.FieldLeft + 360, c.clipBottom);
    DrawStage1TopStrip();
    zoDraw::SetClipRect(Layout.FieldLeft, 0, Layout.FieldLeft + 360, h);
    const uint32_t p = PixelAt(Layout.FieldLeft + 180, c.row);
    if (c.seen == 0) {
      EXPECT_EQ(p, 0u);
    } else {
      EXPECT_TRUE(Near(p, c.seen)) << std::hex << p;
    }
  }
}

struct BaseCase {
  float clock;
  float y;       // before the frame
  float after;   // y after the frame; BaseParkY when parked
};

TEST_F(GameBackdrops, BaseScrollsFromClock140To1000AndParksBelow650) {
  const float step = 150.0f * Dt;  // 2.34375
  const BaseCase cases[] = {
      {139.5f, 200.0f, 200.0f},
      {140.0f, 200.0f, 200.0f + step},
      {1000.0f, 200.0f, 200.0f + step},
      {1000.5f, 200.0f, 200.0f},
      {500.0f, 650.0f - step, 650.0f},
      {500.0f, 650.5f - step, BaseParkY},
      {0.0f, 650.0f, 650.0f},
      {0.0f, 650.5f, BaseParkY},
  };
  FrameDelta = Dt;
  for (const BaseCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.clock) + " " + std::to_string(c.y));
    BaseBackdrop = BaseBackdropRecord{static_cast<float>(100 + Dx), c.y};
    StageClock = c.clock;
    DrawBaseBackdrop();
    EXPECT_EQ(BaseBackdrop.y, c.after);
    EXPECT_EQ(BaseBackdrop.x, c.after == BaseParkY ? BaseParkX : static_cast<float>(Layout.FieldLeft));
  }
  // Parked, it stays parked while the clock would move it.
  StageClock = 500.0f;
  DrawBaseBackdrop();
  EXPECT_EQ(BaseBackdrop.x, BaseParkX);
  EXPECT_EQ(BaseBackdrop.y, BaseParkY);
}

TEST_F(GameBackdrops, StarRespawnsOnlyOncePastTheScreenBottom) {
  const float h = static_cast<float>(Layout.ScreenHeight);
  FrameDelta = Dt;
  Star[0] = StarRecord{2, 300.0f, h - 1.25f, 80.0f};  // lands on h exactly
  Star[1] = StarRecord{5, 310.0f, h - 0.75f, 80.0f};  // lands on h + 0.5
  GameSrand(4321);
  UpdateStarField(80, 80);
  EXPECT_EQ(Star[0].y, h);
  EXPECT_EQ(Star[0].x, 300.0f);
  EXPECT_EQ(Star[0].kind, 2);
  // The respawn draws kind, x, y and speed in that order.
  GameSrand(4321);
  const int32_t kind = GameRand() % 7;
  const int32_t x = GameRand() % 640;
  const int32_t y = -(GameRand() % 50);
  const int32_t speed = 80 + GameRand() % 80;
  EXPECT_EQ(Star[1].kind, kind);
  EXPECT_EQ(Star[1].x, static_cast<float>(x));
  EXPECT_EQ(Star[1].y, static_cast<float>(y));
  EXPECT_EQ(Star[1].fallSpeed, static_cast<float>(speed));
}

TEST_F(GameBackdrops, RespawnedStarsTakeTheStageSpeeds) {
  const float below = static_cast<float>(Layout.ScreenHeight) + 1.0f;
  FrameDelta = Dt;
  GameSrand(7);
  for (const int32_t speed : {80, 130}) {
    SCOPED_TRACE(speed);
    for (StarRecord& s : Star) s = StarRecord{0, 0.0f, below, 0.0f};
    UpdateStarField(speed, speed);
    for (const StarRecord& s : Star) {
      EXPECT_GE(s.kind, 0);
      EXPECT_LE(s.kind, 6);
      EXPECT_GE(s.x, 0.0f);
      EXPECT_LE(s.x, 639.0f);
      EXPECT_GE(s.y, -49.0f);
      EXPECT_LE(s.y, 0.0f);
      EXPECT_GE(s.fallSpeed, static_cast<float>(speed));
      EXPECT_LE(s.fallSpeed, static_cast<float>(2 * speed - 1));
    }
  }
}

TEST_F(GameBackdrops, StarIsTheThreeByTenPieceOfItsKind) {
  const int32_t x = Layout.FieldLeft + 50;
  FrameDelta = 0.0f;
  for (int32_t kind = 0; kind < 7; kind++) {
    SCOPED_TRACE(kind);
    Star[0] = StarRecord{kind, static_cast<float>(x) + 0.75f, 100.5f, 100.0f};
    zoDraw::ClearBackBuffer();
    UpdateStarField(80, 80);
    EXPECT_TRUE(Near(PixelAt(x, 100), StarColor(kind)));
    EXPECT_TRUE(Near(PixelAt(x + 2, 109), StarColor(kind)));
    EXPECT_EQ(PixelAt(x + 3, 100), 0u);
    EXPECT_EQ(PixelAt(x, 110), 0u);
    EXPECT_EQ(PixelAt(x - 1, 100), 0u);
  }
}

// A star is cut from rows 70..79 of its sheet. At the field's bottom edge it
// slides out, its first rows staying to the last screen row; at the top edge
// it comes in with its last rows first.
TEST_F(GameBackdrops, StarSlidesOutAtTheFieldsEdgesRowByRow) {
  // Each of the star's rows in a colour of its own.
  auto rowColor = [](int32_t r) { return 0xC000A0u | (0x10u + 0x18u * static_cast<uint32_t>(r)) << 8; };
  game_test::WriteBmp(Dir + "IMAGE/MYMY.BMP", 224, 80, [&](int x, int y) -> uint32_t {
    if (y < 70 || x < 139 || x >= 139 + 21) return 0;
    return rowColor(y - 70);
  });
  ASSERT_EQ(zoDraw::SwapObject("IMAGE/MYMY.BMP", SprMymy, 0), 1);

  const int32_t h = Layout.ScreenHeight;
  const struct {
    int32_t y;          // the star's top
    int32_t rows;       // screen rows it covers, from the first shown
    int32_t firstShown; // screen row
    int32_t firstRow;   // the star's row shown there
  } cases[] = {
      {h - 10, 10, h - 10, 0},
      {h - 9, 9, h - 9, 0},
      {h - 4, 4, h - 4, 0},
      {h - 1, 1, h - 1, 0},
      {h, 0, 0, 0},
      {-3, 7, 0, 3},
      {-9, 1, 0, 9},
      {-10, 0, 0, 0},
  };
  const int32_t x = Layout.FieldLeft + 50;
  FrameDelta = 0.0f;
  for (const auto& c : cases) {
    SCOPED_TRACE("star at y " + std::to_string(c.y) + ", screen height " + std::to_string(h));
    Star[0] = StarRecord{3, static_cast<float>(x), static_cast<float>(c.y), 100.0f};
    zoDraw::ClearBackBuffer();
    UpdateStarField(80, 80);
    ASSERT_EQ(Star[0].y, static_cast<float>(c.y));
    // Every screen row the star could reach, and one beyond at each end.
    for (int32_t row = c.y - 1; row <= c.y + 10; row++) {
      if (row < 0 || row >= h) continue;
      const int32_t r = row - c.firstShown;
      const uint32_t p = PixelAt(x + 1, row);
      if (r >= 0 && r < c.rows) {
        EXPECT_TRUE(Near(p, rowColor(c.firstRow + r))) << "row " << row << ": " << std::hex << p;
      } else {
        EXPECT_EQ(p, 0u) << "row " << row;
      }
    }
  }
}

TEST_F(GameBackdrops, StillFrameDrawsEverythingAndMovesNothing) {
  const int32_t field = Layout.FieldLeft;
  FrameDelta = 0.0f;
  StageClock = 500.0f;  // inside every moving band
  for (int32_t frame = 0; frame < 2; frame++) {
    SCOPED_TRACE(frame);
    for (const StripOp& op : StripOps) {
      SCOPED_TRACE(op.name);
      zoDraw::ClearBackBuffer();
      op.draw();
      // The bottom strip's first frame is drawn off screen.
      if (frame == 1 || op.strip != StripBottom) {
        EXPECT_TRUE(Near(PixelAt(field + 180, Dy + 100), op.body));
      }
      EXPECT_EQ(BackdropStrips[op.strip].tile[0].y, static_cast<float>(Dy));
      EXPECT_EQ(BackdropStrips[op.strip].tile[1].y, static_cast<float>(Dy - 480));
    }
    zoDraw::ClearBackBuffer();
    DrawBaseBackdrop();
    EXPECT_TRUE(Near(PixelAt(field + 100, 120 + Dy), BaseColor));
    EXPECT_EQ(BaseBackdrop.y, static_cast<float>(120 + Dy));

    Star[0] = StarRecord{4, static_cast<float>(field + 200), 100.0f, 150.0f};
    zoDraw::ClearBackBuffer();
    UpdateStarField(80, 80);
    EXPECT_TRUE(Near(PixelAt(field + 200, 100), StarColor(4)));
    EXPECT_EQ(Star[0].y, 100.0f);
  }
}

// Each frame that draws the star field gives its respawned stars the speeds of
// its own stage: base + rand() % spread, drawn after kind, x and y.
TEST_F(GameBackdrops, EachStageFrameRespawnsItsStarsAtItsOwnSpeeds) {
  struct Case {
    const char* name;
    int32_t state;
    void (*run)();
    int32_t spread, base;
  };
  const Case cases[] = {
      {"stage 1", StateStage1, RunStage1, 80, 80},
      {"stage 2", StateStage2, RunStage2, 130, 130},
      {"ending", StateEnding, RunEnding, 80, 80},
  };
  const float below = static_cast<float>(Layout.ScreenHeight) + 1.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetPlayerTables();
    ResetEnemyTables();
    SetGameState(c.state);
    PreviousState = c.state;
    StateEntered = 0;
    PauseFlag = 0;
    ContinuePrompt = 0;
    FrameDelta = Dt;
    StageClock = 10.0f;
    for (StarRecord& s : Star) s = StarRecord{0, 0.0f, below, 0.0f};
    GameSrand(2024);
    c.run();
    // Nothing in the frame draws a random number before the star field.
    GameSrand(2024);
    for (int32_t i = 0; i < StarCount; i++) {
      const int32_t kind = GameRand() % 7;
      const int32_t x = GameRand() % 640;
      const int32_t y = -(GameRand() % 50);
      const int32_t speed = c.base + GameRand() % c.spread;
      ASSERT_EQ(Star[i].kind, kind) << i;
      ASSERT_EQ(Star[i].x, static_cast<float>(x)) << i;
      ASSERT_EQ(Star[i].y, static_cast<float>(y)) << i;
      ASSERT_EQ(Star[i].fallSpeed, static_cast<float>(speed)) << i;
    }
  }
  SetGameState(StateTitle);
}

}  // namespace
