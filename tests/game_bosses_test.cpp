// The bosses: their scripts, what the drawer shows at each energy, and the
// defeat that clears the stage, alone and inside the stage frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/zoDraw.h"
#include "engine/zoSystem.h"
#include "game/bosses.h"
#include "game/game_state.h"
#include "game/resets.h"
#include "game/shell.h"
#include "game/stage_script.h"
#include "game/states.h"
#include "layout/layout.h"
#include "platform/headless/headless_audio.h"
#include "tests/game_fixture.h"
#include "world/tables_bosses.h"
#include "world/tables_park.h"
#include "world/tables_ship.h"

namespace {

using game_test::GameTest;
using game_test::Near;
using game_test::PixelAt;

// Each picture is one flat colour of its own, so a single probed pixel, compared with Near, tells
// which picture covers that spot.
constexpr uint32_t Boss1Color = 0x3060A0;
constexpr uint32_t FlyBy1Color = 0xA06030;
// BOSS71 (also the stage-2 fly-by), then its three damage pictures.
constexpr uint32_t Boss2Colors[4] = {0x40F040, 0x40F0A0, 0x40A0F0, 0xA040F0};
// Marks a case in which no boss picture may be drawn, so the probed pixel must stay black.
constexpr int NoPicture = -1;

// The burst sheet is 640 px wide, cut by x / 160 into four cells; cell k gets green 0x20 + 0x30·k,
// so cell 3 reads 0xE0B000 and a pixel shows which cell was drawn.
uint32_t BurstColor(int k) { return 0xE00000u | (0x20u + 0x30u * static_cast<uint32_t>(k)) << 8; }
// The small-burst sheet has ten 60-px cells; blue runs 0x10 + 0x18·k, so cell 9 is 0x00E0E8 and
// every cell stays distinct.
uint32_t SmallBurstColor(int k) { return 0x00E000u | (0x10u + 0x18u * static_cast<uint32_t>(k)); }
// The flame sheet has ten 80-px cells; red runs 0x10 + 0x18·k over a fixed blue, so the flame
// tests can read the cell from one pixel.
uint32_t FlameColor(int k) { return (0x10u + 0x18u * static_cast<uint32_t>(k)) << 16 | 0x0000E0u; }

// Shifts a 640x480 script x onto the screen's field. With FieldLeft 140 the shift is 0; with
// FieldLeft 200 a home x of 100 stands at screen x 160.
float Dx() { return static_cast<float>(Layout.FieldLeft - 140); }
int Left() { return Layout.FieldLeft; }

// Bundles one boss's record, fly-by, move, draw and defeat calls with what its clearing must
// produce, so each test can run both bosses in one loop.
struct BossSide {
  BossRecord* boss;
  BossFlyBy* flyBy;
  void (*move)();
  void (*draw)();
  void (*defeat)();
  float homeX;  // 640x480
  int32_t nextState;
  int32_t transitionLength;
};

// Stage 1's boss holds at x 100 and its defeat hands over to stage 2 with a 30-step transition;
// stage 2's holds at x 70 and goes to the ending with 60 steps.
const BossSide Stage1Side = {&Stage1Boss, &Stage1FlyBy, MoveStage1Boss, DrawStage1Boss, RunStage1BossDefeat,
                             100.0f, StateStage2, 30};
const BossSide Stage2Side = {&Stage2Boss, &Stage2FlyBy, MoveStage2Boss, DrawStage2Boss, RunStage2BossDefeat,
                             70.0f, StateEnding, 60};

// Writes every boss, burst and flame picture into the program folder, swaps each into its sprite
// slot, resets the backdrop and both tables, and enters stage 1. FrameDelta 0 keeps every move
// still until a test sets a delta.
class GameBosses : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Picture("IMAGE/BOSS/BOSS11.BMP", SprBoss11, 440, 360, game_test::Flat(Boss1Color));
    Picture("IMAGE/BOSS/BOS111.BMP", SprBos111, 480, 480, game_test::Flat(FlyBy1Color));
    Picture("IMAGE/BOSS/BOSS71.BMP", SprBoss71, 500, 400, game_test::Flat(Boss2Colors[0]));
    Picture("IMAGE/BOSS/BOSS71_1.BMP", SprBoss71_1, 500, 400, game_test::Flat(Boss2Colors[1]));
    Picture("IMAGE/BOSS/BOSS71_2.BMP", SprBoss71_2, 500, 400, game_test::Flat(Boss2Colors[2]));
    Picture("IMAGE/BOSS/BOSS71_3.BMP", SprBoss71_3, 500, 400, game_test::Flat(Boss2Colors[3]));
    Picture("IMAGE/BBAK1B.BMP", SprBbak1b, 640, 160, [](int x, int) { return BurstColor(x / 160); });
    Picture("IMAGE/ZBAK1B.BMP", SprZbak1b, 600, 60, [](int x, int) { return SmallBurstColor(x / 60); });
    Picture("IMAGE/ZBAK3B.BMP", SprZbak3b, 800, 80, [](int x, int) { return FlameColor(x / 80); });
    ResetBackdrop();
    ResetPlayerTables();
    ResetEnemyTables();
    SetGameState(StateStage1);
    PreviousState = StateStage1;
    StateEntered = 0;
    FrameDelta = 0.0f;
  }

  // A failed ASSERT here returns from this helper only, so SetUp goes on with the remaining
  // pictures.
  void Picture(const std::string& file, SpriteHandle slot, int w, int h, const game_test::PixelFn& fn) {
    game_test::WriteBmp(Dir + file, w, h, fn);
    ASSERT_EQ(zoDraw::SwapObject(file.c_str(), slot, 2), 1) << file;
  }

  // Counts every play of the explosion sound in the headless log, which keeps growing through a
  // test, so callers compare a count taken before with one taken after.
  static int BomPlays() {
    int n = 0;
    for (const plat::headless::SoundOp& op : plat::headless::SoundOps()) {
      n += op.kind == plat::headless::SoundPlay && op.slot == SndBom ? 1 : 0;
    }
    return n;
  }

  // Puts the boss at its home, shifted onto the screen, with its top at row 0 and the given
  // energy; its clocks are left as they stood.
  static void Home(const BossSide& side, float energy) {
    side.boss->x = side.homeX + Dx();
    side.boss->y = 0.0f;
    side.boss->energy = energy;
  }
};

// ---- Scripts ----

TEST_F(GameBosses, ScriptWindowsPlaceTheBoss) {
  // ParkX is already a screen value, so a case that names park is set and checked without the Dx
  // shift.
  const float park = ParkX;
  const struct {
    const BossSide* side;
    float clock, delta;
    float x, y;  // before; x as a 640x480 value
    float clockAfter, xAfter, yAfter;
  } cases[] = {
      // Parked until the clock passes 60, then waiting just above the screen.
      {&Stage1Side, 58.75f, 0.125f, park, ParkY, 60.0f, park, ParkY},
      {&Stage1Side, 60.0f, 0.125f, park, ParkY, 61.25f, 100.0f, -360.0f},
      {&Stage1Side, 88.75f, 0.125f, 100.0f, -360.0f, 90.0f, 100.0f, -360.0f},
      // 90 < c < 91 lies between the windows.
      {&Stage1Side, 89.5f, 0.125f, 100.0f, -300.0f, 90.75f, 100.0f, -300.0f},
      {&Stage1Side, 100.0f, 0.125f, 100.0f, -200.0f, 101.25f, 100.0f, -190.0f},
      // At 135 the descent's last step is overruled by the home window.
      {&Stage1Side, 133.75f, 0.125f, 100.0f, -9.0f, 135.0f, 100.0f, 0.0f},
      {&Stage1Side, 150.0f, 0.125f, 10.0f, 20.0f, 151.25f, 100.0f, 0.0f},
      {&Stage1Side, 158.75f, 0.125f, 100.0f, 0.0f, 138.0f, 100.0f, 0.0f},
      // Long frames: the clock jumps over the hold, but only past 162 moves.
      {&Stage1Side, 158.0f, 0.25f, 100.0f, 0.0f, 138.0f, 100.0f, 0.0f},
      {&Stage1Side, 159.0f, 0.25f, 100.0f, 0.0f, 138.0f, 100.0f, 0.0f},
      {&Stage1Side, 159.0f, 0.35f, 100.0f, 0.0f, 138.0f, 128.0f, 0.0f},
      {&Stage1Side, 199.0f, 0.35f, 100.0f, 0.0f, 138.0f, 135.0f, 17.5f},

      {&Stage2Side, 60.0f, 0.125f, park, ParkY, 61.25f, 70.0f, -400.0f},
      {&Stage2Side, 100.0f, 0.125f, 70.0f, -200.0f, 101.25f, 70.0f, -188.375f},
      {&Stage2Side, 140.0f, 0.125f, 0.0f, 5.0f, 141.25f, 70.0f, 0.0f},
      {&Stage2Side, 163.0f, 0.125f, 70.0f, 0.0f, 164.25f, 80.0f, 0.0f},
      {&Stage2Side, 171.0f, 0.125f, 70.0f, 0.0f, 172.25f, 60.0f, 0.0f},
      {&Stage2Side, 170.5f, 0.125f, 70.0f, 0.0f, 171.75f, 70.0f, 0.0f},
      {&Stage2Side, 205.0f, 0.125f, 70.0f, 0.0f, 206.25f, 82.5f, 0.0f},
      {&Stage2Side, 241.0f, 0.125f, 150.0f, 0.0f, 242.25f, 70.0f, 0.0f},
      {&Stage2Side, 280.0f, 0.125f, 70.0f, 0.0f, 281.25f, 57.5f, 0.0f},
      {&Stage2Side, 328.75f, 0.125f, 70.0f, 0.0f, 330.0f, 82.5f, 0.0f},
      {&Stage2Side, 329.0f, 0.125f, 70.0f, 0.0f, 330.25f, 70.0f, 0.0f},
      {&Stage2Side, 330.0f, 0.125f, 70.0f, 0.0f, 145.0f, 70.0f, 0.0f},
  };
  // In these cases the script clock advances ten units per second of FrameDelta, as in 100 + 10 ×
  // 0.125 = 101.25; cases whose clock falls, as 160 back to 138, show the script jumping back into
  // its home window.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.side == &Stage1Side ? "stage 1" : "stage 2") << " clock " << c.clock
                                    << " delta " << c.delta);
    BossRecord& boss = *c.side->boss;
    boss.scriptClock = c.clock;
    boss.x = c.x == park ? park : c.x + Dx();
    boss.y = c.y;
    FrameDelta = c.delta;
    c.side->move();
    EXPECT_FLOAT_EQ(boss.scriptClock, c.clockAfter);
    EXPECT_FLOAT_EQ(boss.x, c.xAfter == park ? park : c.xAfter + Dx());
    EXPECT_FLOAT_EQ(boss.y, c.yAfter);
  }
}

// A fly-by begins on the frame whose clock lands on 20 (stage 1) or 13 (stage 2), rises only while
// the clock is past 21 or 14 and at most 59, and is left alone elsewhere.
TEST_F(GameBosses, FlyByWindowEdges) {
  enum { Start, Rises, Untouched };
  const struct {
    const BossSide* side;
    float clock;  // after the frame's step of 0.25
    int effect;
  } cases[] = {
      {&Stage1Side, 20.0f, Start}, {&Stage1Side, 21.0f, Untouched}, {&Stage1Side, 21.25f, Rises},
      {&Stage1Side, 59.0f, Rises}, {&Stage1Side, 59.25f, Untouched},
      {&Stage2Side, 13.0f, Start}, {&Stage2Side, 14.0f, Untouched}, {&Stage2Side, 14.25f, Rises},
      {&Stage2Side, 59.0f, Rises}, {&Stage2Side, 59.25f, Untouched},
  };
  FrameDelta = 0.025f;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.side == &Stage1Side ? "stage 1" : "stage 2") << " clock " << c.clock);
    BossFlyBy& fly = *c.side->flyBy;
    // The preset x 0, y 200 and rise 400 px/s show whether the frame touched the fly-by at all.
    fly = BossFlyBy{0.0f, 200.0f, 400.0f};
    // Starting 0.25 short lets one step of 10 × 0.025 land on the case's clock exactly, which the
    // next line checks.
    c.side->boss->scriptClock = c.clock - 0.25f;
    c.side->move();
    ASSERT_EQ(c.side->boss->scriptClock, c.clock);
    const float startX = (c.side == &Stage1Side ? 80.0f : 70.0f) + Dx();
    switch (c.effect) {
      case Start:
        EXPECT_EQ(fly.x, startX);
        EXPECT_EQ(fly.y, 480.0f + static_cast<float>(Layout.ExtraHeight));
        EXPECT_EQ(fly.riseSpeed, c.side == &Stage1Side ? 400.0f : 500.0f);
        break;
      case Rises:
        EXPECT_EQ(fly.x, startX);
        // 200 − 400 × 0.025 = 190 for both bosses: a rising frame uses the fly-by's stored speed,
        // not its stage's own.
        EXPECT_EQ(fly.y, 190.0f);
        break;
      default:
        EXPECT_EQ(fly.x, 0.0f);
        EXPECT_EQ(fly.y, 200.0f);
        break;
    }
  }
}

// 159 + 10 × 0.35 = 162.5 passes 162, so the boss slides to x 128 and the clock drops to 138; the
// next frame reaches 141.5, inside the home window, and puts it back at x 100.
TEST_F(GameBosses, LongStage1FrameLeavesHomeForOneFrameOnly) {
  Home(Stage1Side, Stage1BossEnergy);
  Stage1Boss.scriptClock = 159.0f;
  FrameDelta = 0.35f;
  MoveStage1Boss();
  EXPECT_FLOAT_EQ(Stage1Boss.x, 128.0f + Dx());
  EXPECT_FLOAT_EQ(Stage1Boss.scriptClock, 138.0f);
  MoveStage1Boss();
  EXPECT_FLOAT_EQ(Stage1Boss.scriptClock, 141.5f);
  EXPECT_FLOAT_EQ(Stage1Boss.x, 100.0f + Dx());
  EXPECT_FLOAT_EQ(Stage1Boss.y, 0.0f);
}

// Runs each fly-by from its start, checking it rises at its stage's speed from below the screen,
// shows where it stood before each step, and parks once its top has passed −480.
TEST_F(GameBosses, FlyByRisesAcrossTheScreenThenParks) {
  const struct {
    const BossSide* side;
    float x, rise;  // 640x480 x, px/s
    uint32_t color;
  } cases[] = {{&Stage1Side, 80.0f, 400.0f, FlyBy1Color}, {&Stage2Side, 70.0f, 500.0f, Boss2Colors[0]}};
  const float delta = 0.125f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.side == &Stage1Side ? "stage 1" : "stage 2");
    ResetEnemyTables();
    FrameDelta = delta;
    const float startY = 480.0f + static_cast<float>(Layout.ExtraHeight);
    // Rising frames until its top is above -480.
    const int risingFrames = static_cast<int>((startY + 480.0f) / (c.rise * delta)) + 1;

    BossFlyBy& fly = *c.side->flyBy;
    int rising = 0;
    bool parked = false;
    bool seenOnScreen = false;
    // Stops while one more step of 1.25 clock units still ends at or before 59, so every frame
    // stays inside the rising window.
    while (c.side->boss->scriptClock + 10.0f * delta <= 59.0f) {
      const float drawnY = fly.y;
      zoDraw::ClearBackBuffer();
      c.side->move();
      const float clock = c.side->boss->scriptClock;
      // It is drawn where it stood before this frame's step.
      const int y = static_cast<int>(drawnY) + 40;
      if (y >= 0 && y < Layout.ScreenHeight) {
        EXPECT_TRUE(Near(PixelAt(Left() + 10, y), c.color)) << clock;
        seenOnScreen = true;
      }
      // The boss waits parked meanwhile.
      EXPECT_EQ(c.side->boss->x, ParkX);
      // A rise speed of 0 marks the parked fly-by; once parked it may never rise again.
      if (fly.riseSpeed == 0.0f) {
        if (!parked) {
          EXPECT_EQ(fly.x, ParkX) << clock;
        }
        EXPECT_EQ(fly.y, ParkY) << clock;
        parked = true;
        continue;
      }
      EXPECT_FALSE(parked) << clock;
      EXPECT_FLOAT_EQ(fly.x, c.x + Dx()) << clock;
      EXPECT_EQ(fly.riseSpeed, c.rise);
      // Frames still at the start row are the wait before the rise; each rising frame must sit
      // exactly one more step higher.
      if (fly.y < startY) {
        rising++;
        EXPECT_FLOAT_EQ(fly.y, startY - static_cast<float>(rising) * c.rise * delta) << clock;
      } else {
        EXPECT_FLOAT_EQ(fly.y, startY) << clock;
      }
    }
    EXPECT_TRUE(parked);
    EXPECT_TRUE(seenOnScreen);
    EXPECT_EQ(rising + 1, risingFrames);  // the last step parks it
  }
}

// 60 × 120 frames of 1/60 s is two minutes; from frame 840, 14 s at ten clock units a second puts
// the clock past 135, and the boss must stay home without the clock ever reaching 162.
TEST_F(GameBosses, Stage1BossHoldsAtHomeAtNormalFrameRates) {
  FrameDelta = 1.0f / 60.0f;
  for (int frame = 0; frame < 60 * 120; frame++) {
    MoveStage1Boss();
    ASSERT_LT(Stage1Boss.scriptClock, 162.0f);
    if (frame >= 60 * 14) {  // clock past 135
      ASSERT_EQ(Stage1Boss.x, 100.0f + Dx()) << frame;
      ASSERT_EQ(Stage1Boss.y, 0.0f) << frame;
    }
  }
}

// One swing lasts until the script clock falls back to 145; 1191 frames of 1/64 s is about 18.6 s,
// the boss ends at home, and its x has reached about 260 and −120 in 640x480 terms.
TEST_F(GameBosses, Stage2SwingCycleLasts18Point6Seconds) {
  Home(Stage2Side, Stage2BossEnergy);
  Stage2Boss.scriptClock = 145.0f;
  FrameDelta = 1.0f / 64.0f;
  float low = Stage2Boss.x, high = Stage2Boss.x;
  int frames = 0;
  float last = Stage2Boss.scriptClock;
  while (frames < 5000) {
    MoveStage2Boss();
    frames++;
    low = std::min(low, Stage2Boss.x);
    high = std::max(high, Stage2Boss.x);
    EXPECT_EQ(Stage2Boss.y, 0.0f);
    if (Stage2Boss.scriptClock < last) break;
    last = Stage2Boss.scriptClock;
  }
  EXPECT_EQ(Stage2Boss.scriptClock, 145.0f);
  EXPECT_EQ(frames, 1191);  // 18.6 s of 1/64 s frames, rounded up
  EXPECT_NEAR(Stage2Boss.x, 70.0f + Dx(), 0.01f);
  EXPECT_NEAR(high, 260.0f + Dx(), 2.0f);
  EXPECT_NEAR(low, -120.0f + Dx(), 2.0f);
}

// ---- Drawing ----

TEST_F(GameBosses, BurstBandsOpenAtTheirUpperBoundsOnly) {
  // Each burst band is open below and closed above: 530, 500, 330, 180 and 121 lie inside (470,
  // 530], (270, 330] or (120, 180]; 470, 531, 270, 120 and 1000 lie outside.
  const float energies[] = {530.0f, 470.0f, 500.0f, 531.0f, 330.0f, 270.0f, 180.0f, 120.0f, 121.0f, 1000.0f};
  for (const BossSide* side : {&Stage1Side, &Stage2Side}) {
    for (float e : energies) {
      SCOPED_TRACE(testing::Message() << (side == &Stage1Side ? "stage 1" : "stage 2") << " energy " << e);
      const bool inBand = (e > 470 && e <= 530) || (e > 270 && e <= 330) || (e > 120 && e <= 180);
      ResetEnemyTables();
      Home(*side, e);
      const int before = BomPlays();
      side->draw();
      // Every burst restarts the sound.
      EXPECT_EQ(BomPlays() - before, inBand ? BossBurstCount : 0);
      for (const BurstRecord& b : BossBursts) {
        if (!inBand) {
          EXPECT_EQ(b.x, ParkX);
          continue;
        }
        // Both bosses throw the band bursts the same way.
        EXPECT_GE(b.x, side->boss->x - 100.0f);
        EXPECT_LE(b.x, side->boss->x + 339.0f);
        EXPECT_GE(b.y, -100.0f);
        EXPECT_LE(b.y, 259.0f);
        EXPECT_EQ(b.frame, 1);
      }
      // Energy above zero never starts the defeat clock.
      EXPECT_EQ(side->boss->defeatClock, 0.0f);
    }
  }
}

// A burst is drawn where it stood with the cell it held, then steps on: burst 0 shows cell 3 at
// its corner and wraps to 0, burst 1 shows cell 0 and moves to 1. Column 170 lies between them.
TEST_F(GameBosses, BandBurstsShowTheirFrameWhereTheyStood) {
  Stage1Boss.energy = 500.0f;  // boss parked: only the bursts are on screen
  BossBursts[0] = BurstRecord{3, static_cast<float>(Left()), 0.0f};
  BossBursts[1] = BurstRecord{0, static_cast<float>(Left() + 180), 200.5f};
  zoDraw::ClearBackBuffer();
  DrawStage1Boss();
  EXPECT_TRUE(Near(PixelAt(Left() + 80, 80), BurstColor(3)));
  EXPECT_TRUE(Near(PixelAt(Left() + 260, 280), BurstColor(0)));
  EXPECT_EQ(PixelAt(Left() + 170, 80), 0u);
  EXPECT_EQ(BossBursts[0].frame, 0);
  EXPECT_EQ(BossBursts[1].frame, 1);
}

// Stage 2 picks its picture by energy: above 500 the whole hull, down to 300, 150 and then −100
// each damage picture in turn, and nothing at −100 or below; stage 1 always shows its one picture.
TEST_F(GameBosses, PictureFollowsEnergy) {
  const struct {
    const BossSide* side;
    float energy;
    int picture;  // index into Boss2Colors; stage 1 has one picture
  } cases[] = {
      {&Stage2Side, 1000.0f, 0}, {&Stage2Side, 500.5f, 0}, {&Stage2Side, 500.0f, 1}, {&Stage2Side, 300.5f, 1},
      {&Stage2Side, 300.0f, 2},  {&Stage2Side, 150.5f, 2}, {&Stage2Side, 150.0f, 3}, {&Stage2Side, 0.0f, 3},
      {&Stage2Side, -99.5f, 3},  {&Stage2Side, -100.0f, NoPicture},
      {&Stage1Side, 1020.0f, 0}, {&Stage1Side, -500.0f, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.side == &Stage1Side ? "stage 1" : "stage 2") << " energy " << c.energy);
    ResetEnemyTables();  // bursts parked: none of them shows in this frame
    Home(*c.side, c.energy);
    zoDraw::ClearBackBuffer();
    c.side->draw();
    // Both bosses at home cover field column 180 at row 300, so this pixel always falls on the
    // hull.
    const uint32_t p = PixelAt(Left() + 180, 300);
    if (c.picture == NoPicture) {
      EXPECT_EQ(p, 0u);
    } else {
      EXPECT_TRUE(Near(p, c.side == &Stage1Side ? Boss1Color : Boss2Colors[c.picture])) << std::hex << p;
    }
  }
}

// At 90 or less the first two flames burn, at 70 or less all four, and at 0 or less none; each
// drawer call steps the flame cell, 3 to 4 and 9 back to 0.
TEST_F(GameBosses, FlamesBurnBelow90And70) {
  struct Spot {
    int dx, dy;
  };
  const Spot stage1[4] = {{140, 50}, {220, 50}, {60, 100}, {300, 100}};
  const Spot stage2[4] = {{150, 70}, {270, 70}, {90, 0}, {330, 0}};
  const struct {
    float energy;
    int flames;  // the first two spots, or all four
  } cases[] = {{91.0f, 0}, {90.0f, 2}, {70.5f, 2}, {70.0f, 4}, {0.5f, 4}, {0.0f, 0}, {-5.0f, 0}};
  const struct {
    int frame, next;
  } frames[] = {{3, 4}, {9, 0}};
  for (const BossSide* side : {&Stage1Side, &Stage2Side}) {
    const Spot* spots = side == &Stage1Side ? stage1 : stage2;
    // Below 150 the stage-2 boss shows its last damage picture.
    const uint32_t hull = side == &Stage1Side ? Boss1Color : Boss2Colors[3];
    const int hullHeight = side == &Stage1Side ? 360 : 400;
    for (const auto& c : cases) {
      for (const auto& f : frames) {
        SCOPED_TRACE(testing::Message() << (side == &Stage1Side ? "stage 1" : "stage 2") << " energy " << c.energy
                                        << " flame frame " << f.frame);
        ResetEnemyTables();
        Home(*side, c.energy);
        side->boss->flameFrame = f.frame;
        zoDraw::ClearBackBuffer();
        side->draw();
        for (int s = 0; s < 4; s++) {
          // The probe sits 40 px into the flame's 80-px cell; each cell draws the flame 28 px
          // lower on the boss.
          const int x = static_cast<int>(side->boss->x) + spots[s].dx + 40;
          const int y = spots[s].dy + 28 * f.frame + 40;
          const uint32_t p = PixelAt(x, y);
          // Where no flame burns the hull shows if the row lies inside its height, 360 or 400, and
          // black below it.
          const uint32_t under = y < hullHeight ? hull : 0u;
          EXPECT_TRUE(Near(p, s < c.flames ? FlameColor(f.frame) : under))
              << "spot " << s << " " << std::hex << p;
        }
        EXPECT_EQ(side->boss->flameFrame, f.next);
      }
    }
  }
}

// From a reset the flames step through all ten cells of their sheet, one a
// drawer call, also while none burns, and start again after the tenth.
TEST_F(GameBosses, FlamesCycleThroughTheTenCellsOfTheirSheet) {
  // The cell seen at the first flame's place after each drawer call: three
  // calls above 90 energy show none, the rest run at 50.
  const std::string expected = "...3456789012345678901";
  // The three calls at energy 100 still step the cell through 0, 1 and 2, so the first burning
  // call shows cell 3; after cell 9 the count starts again at 0.
  const struct {
    const BossSide* side;
    int dx, dy;  // the first flame's place on the boss
  } cases[] = {{&Stage1Side, 140, 50}, {&Stage2Side, 150, 70}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.side == &Stage1Side ? "stage 1" : "stage 2");
    ResetEnemyTables();
    Home(*c.side, 100.0f);
    std::string seen;
    std::string tops;
    for (size_t call = 0; call < expected.size(); call++) {
      if (call == 3) c.side->boss->energy = 50.0f;
      zoDraw::ClearBackBuffer();
      c.side->draw();
      // Down the flame's middle column: its cell by colour, and its top row.
      const int x = static_cast<int>(c.side->boss->x) + c.dx + 40;
      char cell = '.';
      int top = -1;
      // Walks down the flame's middle column until the first row of any flame colour, which is
      // that cell's top row.
      for (int y = 0; y < Layout.ScreenHeight && top < 0; y++) {
        for (int k = 0; k < 10; k++) {
          if (Near(PixelAt(x, y), FlameColor(k))) {
            cell = static_cast<char>('0' + k);
            top = y;
          }
        }
      }
      seen += cell;
      // Each cell slides the flame 28 px lower on the boss.
      if (cell != '.' && top != c.dy + 28 * (cell - '0')) {
        tops += " cell " + std::string(1, cell) + " at row " + std::to_string(top);
      }
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(tops, "");
  }
}

// ---- Defeat ----

TEST_F(GameBosses, DefeatWaitsForEnergyZero) {
  // Energy 0.5 leaves the defeat idle; at 0 it plays the sound once and its clock moves ten units
  // a second, 10 × 1/60 here.
  Home(Stage1Side, 0.5f);
  FrameDelta = 1.0f / 60.0f;
  const int before = BomPlays();
  RunStage1BossDefeat();
  EXPECT_EQ(BomPlays(), before);
  EXPECT_EQ(Stage1Boss.defeatClock, 0.0f);

  Stage1Boss.energy = 0.0f;
  RunStage1BossDefeat();
  EXPECT_EQ(BomPlays(), before + 1);  // once, whatever the bursts
  EXPECT_FLOAT_EQ(Stage1Boss.defeatClock, 10.0f / 60.0f);
}

// Throws defeat bursts for 200 frames at a still clock and checks each lands inside the boss's own
// spread, large ones from 100 px left, small ones from 40 px left.
TEST_F(GameBosses, DefeatBurstsCoverTheBoss) {
  const struct {
    const BossSide* side;
    BurstRecord* large;
    BurstRecord* small;
    int spreadX, spreadY;
  } cases[] = {{&Stage1Side, BossBursts, Stage1SmallBursts, 440, 360},
               {&Stage2Side, Stage2DefeatBursts, Stage2SmallBursts, 500, 350}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.side == &Stage1Side ? "stage 1" : "stage 2");
    ResetEnemyTables();
    Home(*c.side, 0.0f);
    c.side->boss->y = 12.0f;
    // With no time passing the defeat clock never ends the sequence, so the state must still be
    // stage 1 after 200 frames.
    FrameDelta = 0.0f;  // the sequence never ends
    c.large[0].frame = 3;
    c.small[0].frame = 9;
    float largeMaxX = -1e9f, largeMaxY = -1e9f, smallMaxX = -1e9f, smallMaxY = -1e9f;
    for (int frame = 0; frame < 200; frame++) {
      c.side->defeat();
      if (frame == 0) {
        // The first defeat frame restarts the sheets: the bursts that held cells 3 and 9 show 0,
        // and the next burst steps from 0 to 1.
        EXPECT_EQ(c.large[0].frame, 0);
        EXPECT_EQ(c.small[0].frame, 0);
        EXPECT_EQ(c.large[1].frame, 1);
        EXPECT_EQ(c.small[1].frame, 1);
      }
      const float bx = c.side->boss->x, by = c.side->boss->y;
      for (int i = 0; i < BossBurstCount; i++) {
        const BurstRecord& b = c.large[i];
        ASSERT_GE(b.x, bx - 100.0f);
        ASSERT_LE(b.x, bx + static_cast<float>(c.spreadX - 101));
        ASSERT_GE(b.y, by);
        ASSERT_LE(b.y, by + static_cast<float>(c.spreadY - 1));
        ASSERT_LT(b.frame, 4);
        largeMaxX = std::max(largeMaxX, b.x - bx);
        largeMaxY = std::max(largeMaxY, b.y - by);
      }
      for (int i = 0; i < Stage1SmallBurstCount; i++) {
        const BurstRecord& b = c.small[i];
        ASSERT_GE(b.x, bx - 40.0f);
        ASSERT_LE(b.x, bx + static_cast<float>(c.spreadX - 41));
        ASSERT_GE(b.y, by);
        ASSERT_LE(b.y, by + static_cast<float>(c.spreadY - 1));
        smallMaxX = std::max(smallMaxX, b.x - bx);
        smallMaxY = std::max(smallMaxY, b.y - by);
      }
    }
    // Hundreds of throws reach the far edges of each boss's own spread.
    EXPECT_GT(largeMaxX, static_cast<float>(c.spreadX - 106));
    EXPECT_GT(largeMaxY, static_cast<float>(c.spreadY - 6));
    EXPECT_GT(smallMaxX, static_cast<float>(c.spreadX - 46));
    EXPECT_GT(smallMaxY, static_cast<float>(c.spreadY - 6));
    EXPECT_EQ(GameState, StateStage1);
  }
}

// At 1/60 s a frame and ten clock units a second, 420 frames reach 70, so the defeat ends after
// 420 or 421 drawer calls, playing the sound once each.
TEST_F(GameBosses, DefeatLastsSevenSecondsThenClearsTheStage) {
  for (const BossSide* side : {&Stage1Side, &Stage2Side}) {
    SCOPED_TRACE(side == &Stage1Side ? "stage 1" : "stage 2");
    ResetPlayerTables();
    ResetEnemyTables();
    SetGameState(side == &Stage1Side ? StateStage1 : StateStage2);
    PreviousState = GameState;
    const int32_t stage = GameState;
    ScreenTransition = ScreenTransitionRecord{};
    Home(*side, 0.0f);
    StageClock = 5000.0f;
    FrameDelta = 1.0f / 60.0f;
    const int playsBefore = BomPlays();
    int frames = 0;
    while (GameState == stage && frames < 1000) {
      side->draw();
      frames++;
    }
    EXPECT_GE(frames, 420);
    EXPECT_LE(frames, 421);
    EXPECT_EQ(BomPlays() - playsBefore, frames);
    EXPECT_EQ(GameState, side->nextState);
    EXPECT_EQ(PreviousState, 0);
    EXPECT_EQ(ScreenTransition.type, TransitionJitterRows);
    EXPECT_EQ(ScreenTransition.length, side->transitionLength);
    EXPECT_EQ(ScreenTransition.step, side->transitionLength);
    EXPECT_EQ(ScreenTransition.direction, -1);
    // Both resets ran, so nothing runs the sequence again.
    EXPECT_EQ(StageClock, 0.0f);
    EXPECT_EQ(Stage1Boss.energy, Stage1BossEnergy);
    EXPECT_EQ(Stage2Boss.energy, Stage2BossEnergy);
    EXPECT_EQ(side->boss->defeatClock, 0.0f);
    EXPECT_EQ(side->boss->x, ParkX);
    const int after = BomPlays();
    side->defeat();
    EXPECT_EQ(BomPlays(), after);
  }
}

// From the script's time-out on, RunBossPhase runs the defeat twice a frame, halving 420 frames to
// about 210; the first frame runs it once, so up to 212.
TEST_F(GameBosses, TimeOutRunsTheDefeatTwiceAFrame) {
  const struct {
    const StageScript* script;
    int32_t stage, next;
  } cases[] = {{&Stage1Script, StateStage1, StateStage2}, {&Stage2Script, StateStage2, StateEnding}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stage);
    ResetPlayerTables();
    ResetEnemyTables();
    SetGameState(c.stage);
    c.script->boss->scriptClock = 150.0f;
    StageClock = c.script->timeoutFrom;
    FrameDelta = 1.0f / 60.0f;
    int frames = 0;
    while (GameState == c.stage && frames < 1000) {
      RunBossPhase(*c.script);
      frames++;
    }
    // 3.5 s; the first frame runs it only once, from the time-out.
    EXPECT_GE(frames, 210);
    EXPECT_LE(frames, 212);
    EXPECT_EQ(GameState, c.next);
  }
}

// The defeat copies the screen into object 1 as it ends; pixels drawn before it must be in that
// copy, pixels drawn afterwards only on the back buffer.
TEST_F(GameBosses, DefeatCapturesOnlyWhatWasDrawnBeforeIt) {
  // Before the boss: a backdrop over the whole field.
  zoDraw::ClearBackBuffer();
  zoDraw::DrawObject(Left(), 0, SprTitlec, 0, 0, 360, 480);
  Home(Stage1Side, 0.0f);
  // 69 + 10 × 0.125 = 70.25 ends the defeat within this one call.
  Stage1Boss.defeatClock = 69.0f;
  BossBursts[0] = BurstRecord{1, static_cast<float>(Left() + 190), 300.0f};
  FrameDelta = 0.125f;
  DrawStage1Boss();
  ASSERT_EQ(GameState, StateStage2);
  // After the boss: something the stage draws later in the frame.
  zoDraw::DrawObject(Left() + 20, 370, SprContinu1, 0, 0, 200, 100);

  int w = 0, h = 0;
  const uint32_t* captured = zoDraw::ObjectPixels(1, &w, &h);
  ASSERT_NE(captured, nullptr);
  ASSERT_GE(w, zoDraw::ScreenWidth);
  ASSERT_GE(h, zoDraw::ScreenHeight);
  auto at = [&](int x, int y) { return captured[y * w + x] & 0xFFFFFFu; };
  EXPECT_TRUE(Near(at(Left() + 100, 100), Boss1Color));
  EXPECT_TRUE(Near(at(Left() + 270, 420), BurstColor(1)));
  // Row 420 lies below the 360-row hull and clear of the burst, so the backdrop drawn before the
  // boss shows through in the copy.
  EXPECT_TRUE(Near(at(Left() + 100, 420), game_test::TitleColor));
  EXPECT_TRUE(Near(PixelAt(Left() + 100, 420), game_test::PromptColor));
}

// ---- Inside the stage frames ----

class GameBossStage : public GameBosses {
 protected:
  // Resets the backdrop and both tables and enters the given stage as its own previous state, with
  // no transition running.
  void StartStage(int32_t stage) {
    ResetBackdrop();
    ResetPlayerTables();
    ResetEnemyTables();
    ScreenTransition = ScreenTransitionRecord{};
    SetGameState(stage);
    PreviousState = stage;
    StateEntered = 0;
    MusicCounter = 5;
    CommandKey = 0;
  }
  static void RunFrame(int32_t stage) { stage == StateStage1 ? RunStage1() : RunStage2(); }
};

TEST_F(GameBossStage, CapturedPictureLeavesOutTheScore) {
  StartStage(StateStage1);
  StageClock = 5000.0f;
  Stage1Boss.scriptClock = 150.0f;
  Home(Stage1Side, 0.0f);
  // 69.9 + 1.25 passes 70, so this single stage frame ends the defeat.
  Stage1Boss.defeatClock = 69.9f;
  FrameDelta = 0.125f;
  RunStage1();
  EXPECT_EQ(GameState, StateStage2);
  // The frame was presented under the transition's first step.
  EXPECT_EQ(ScreenTransition.step, 29);
  int w = 0;
  const uint32_t* captured = zoDraw::ObjectPixels(1, &w, nullptr);
  ASSERT_NE(captured, nullptr);
  // The energy label the score display draws over the boss is not in it.
  const int x = 395 + Layout.FieldLeft - 140 + 12, y = 11;
  EXPECT_TRUE(Near(captured[y * w + x] & 0xFFFFFFu, Boss1Color));
}

// A stall that carries the stage clock past the end of the boss phase must
// still let the time-out destroy the boss and clear the stage.
TEST_F(GameBossStage, StallPastThePhaseEndStillClearsTheStage) {
  const struct {
    int32_t stage, next;
    float clock;  // just before the time-out
    float stall;  // s; carries the clock past the phase's end
  } cases[] = {
      {StateStage1, StateStage2, 9990.0f, 10.0f},
      {StateStage1, StateStage2, 9990.0f, 6.0f},
      {StateStage2, StateEnding, 10990.0f, 10.0f},
      {StateStage2, StateEnding, 10990.0f, 7.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage state " << c.stage << " stall " << c.stall);
    StartStage(c.stage);
    StageClock = c.clock;
    BossRecord& boss = c.stage == StateStage1 ? Stage1Boss : Stage2Boss;
    boss.scriptClock = 150.0f;
    const StageScript& script = c.stage == StateStage1 ? Stage1Script : Stage2Script;
    // The stall alone must move the stage clock, at the script's clock rate, to the phase's end or
    // beyond, or the case would not test the overrun.
    ASSERT_GE(c.clock + c.stall * script.clockRate, script.phaseTo);
    FrameDelta = c.stall;
    RunFrame(c.stage);
    int frames = 1;
    FrameDelta = 1.0f / 60.0f;
    // After the stall, normal 1/60 s frames must clear the stage well within 600 frames.
    while (GameState == c.stage && frames < 600) {
      RunFrame(c.stage);
      frames++;
    }
    EXPECT_EQ(GameState, c.next);
    EXPECT_LT(frames, 600);
  }
}

}  // namespace
