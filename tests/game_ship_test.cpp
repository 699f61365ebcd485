// The ship: play keys and mouse buttons, motion and limits, drawing and mouse
// steering, the death sequence, the recovery and the immune ship.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "engine/zoDraw.h"
#include "engine/zoSound.h"
#include "engine/zoSystem.h"
#include "game/game_state.h"
#include "game/resets.h"
#include "game/shell.h"
#include "game/ship.h"
#include "layout/layout.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "platform/plat_window.h"
#include "tests/game_fixture.h"
#include "world/sprite_handles.h"
#include "world/tables_park.h"
#include "world/tables_powerup.h"
#include "world/tables_ship.h"
#include "world/tables_weapons.h"

namespace {

using game_test::NewGameTest;
using game_test::Near;
using game_test::PixelAt;

// The Windows virtual-key codes of the letter keys C, V, B, N and M, which equal the ASCII codes
// of the capital letters.
constexpr int32_t VkC = 67, VkV = 86, VkB = 66, VkN = 78, VkM = 77;

// Offsets that turn a 640x480 position into one in the current layout: the field's left edge is
// taken to sit at x 140 in 640x480 terms, and ExtraHeight shifts everything down.
const int32_t Dx = Layout.FieldLeft - 140;
const int32_t Dy = Layout.ExtraHeight;

// Every test starts from a new game, with a frame time of 1/64 s and the ship at (290, 300) in
// 640x480 terms.
class ShipTest : public NewGameTest {
 protected:
  void SetUp() override {
    NewGameTest::SetUp();
    FrameDelta = 1.0f / 64.0f;  // 160 px/s is 2.5 px a frame, exactly
    PlaceShip(290.0f, 300.0f);
  }

  // A 640x480 position, moved with the layout.
  static void PlaceShip(float x, float y) {
    Ship.x = x + static_cast<float>(Dx);
    Ship.y = y + static_cast<float>(Dy);
  }
  // One key message taken from the queue, as the main loop takes it.
  static void Key(int32_t vk, bool down) {
    // The message is posted and taken again at once, so whatever the platform layer does when a
    // message is taken has happened before the next MoveShip reads the keys.
    plat::PostMessage(plat::Message{down ? plat::MsgKeyDown : plat::MsgKeyUp, vk, 0, 0});
    plat::Message m;
    ASSERT_TRUE(plat::PeekMessage(&m));
  }
  // Counts the play operations the headless audio has recorded for this slot. The count adds up
  // over the whole test, so tests take it once before and compare differences.
  static int32_t SoundPlays(int32_t sound) {
    int32_t n = 0;
    for (const plat::headless::SoundOp& op : plat::headless::SoundOps()) {
      n += op.kind == plat::headless::SoundPlay && op.slot == sound;
    }
    return n;
  }
  // Sums the launched flags of all death fragment records; a full sequence launches 16 per ring,
  // 80 in all.
  static int32_t LaunchedFragments() {
    int32_t n = 0;
    for (const DeathFragmentRecord& f : DeathFragment) n += f.launched;
    return n;
  }
};

TEST_F(ShipTest, ArrowKeysActFromTheSecondFrameAndTheLaterKeyOfAPairWins) {
  struct Case {
    const char* name;
    std::vector<int32_t> keys;
    // 160 px/s at 1/64 s a frame is 2.5 px, so any move is one of these values, never a fraction
    // of them.
    float dx, dy;  // per frame once held
  };
  const Case cases[] = {
      {"left", {plat::VkLeft}, -2.5f, 0.0f},
      {"right", {plat::VkRight}, 2.5f, 0.0f},
      {"up", {plat::VkUp}, 0.0f, -2.5f},
      {"down", {plat::VkDown}, 0.0f, 2.5f},
      {"left and right", {plat::VkLeft, plat::VkRight}, 2.5f, 0.0f},
      {"up and down", {plat::VkUp, plat::VkDown}, 0.0f, 2.5f},
      {"diagonal is faster", {plat::VkLeft, plat::VkUp}, -2.5f, -2.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlaceShip(290.0f, 300.0f);
    const float x0 = Ship.x, y0 = Ship.y;
    // Keys go down in the listed order, so the second key of a pair is the later one and its
    // direction is the one expected.
    for (int32_t vk : c.keys) Key(vk, true);
    MoveShip();
    EXPECT_EQ(Ship.x, x0) << "a key that just went down does not act";
    EXPECT_EQ(Ship.y, y0);
    // The press frame moves nothing, so these two frames move the ship by 2 x 2.5 = 5 px on each
    // held axis.
    MoveShip();
    MoveShip();
    EXPECT_EQ(Ship.x, x0 + 2 * c.dx);
    EXPECT_EQ(Ship.y, y0 + 2 * c.dy);
    for (int32_t vk : c.keys) Key(vk, false);
    MoveShip();
    EXPECT_EQ(Ship.vx, 0.0f) << "the velocity is set anew every frame";
    EXPECT_EQ(Ship.vy, 0.0f);
    MoveShip();  // released, then up: the next press is a fresh one
  }
}

// Launcher counts per case: a key fires on frames 2..4 (3 calls), a button on all four; two keys
// for one launcher double it (3 + 3 = 6), a key plus a button add (3 + 4 = 7), but Shift with the
// left button or Ctrl with the right button count once (4).
TEST_F(ShipTest, KeysAndButtonsRunTheirLaunchers) {
  // The key's first frame only marks it pressed; a mouse button acts at once.
  // Launcher counts after four frames with everything held.
  struct Case {
    const char* name;
    std::vector<int32_t> keys;
    int32_t left, right;
    int32_t main, triple, spread, missiles, volley;
  };
  const Case cases[] = {
      {"C", {VkC}, 0, 0, 3, 0, 0, 0, 0},
      {"Shift", {plat::VkShift}, 0, 0, 3, 0, 0, 0, 0},
      {"left button", {}, 1, 0, 4, 0, 0, 0, 0},
      {"Shift and C step twice", {plat::VkShift, VkC}, 0, 0, 6, 0, 0, 0, 0},
      {"Shift and the left button step once", {plat::VkShift}, 1, 0, 4, 0, 0, 0, 0},
      {"C and the left button step twice", {VkC}, 1, 0, 7, 0, 0, 0, 0},
      {"V", {VkV}, 0, 0, 0, 3, 0, 0, 0},
      {"B", {VkB}, 0, 0, 0, 0, 3, 0, 0},
      {"Ctrl and B step twice", {plat::VkControl, VkB}, 0, 0, 0, 0, 6, 0, 0},
      {"right button", {}, 0, 1, 0, 0, 4, 0, 0},
      {"Ctrl and the right button step once", {plat::VkControl}, 0, 1, 0, 0, 4, 0, 0},
      {"N", {VkN}, 0, 0, 0, 0, 0, 3, 0},
      {"M", {VkM}, 0, 0, 0, 0, 0, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int32_t& counter : LauncherCounters) counter = 0;
    for (int32_t vk : c.keys) Key(vk, true);
    MouseState.heldLeft = c.left;
    MouseState.heldRight = c.right;
    for (int frame = 0; frame < 4; frame++) MoveShip();
    EXPECT_EQ(LauncherCounters[LauncherMain], c.main);
    EXPECT_EQ(LauncherCounters[LauncherTriple], c.triple);
    EXPECT_EQ(LauncherCounters[LauncherSpread], c.spread);
    EXPECT_EQ(LauncherCounters[LauncherMissiles], c.missiles);
    EXPECT_EQ(LauncherCounters[LauncherVolley], c.volley);
    // Release, then two frames: one turns the keys up, and the next case's keys then start as
    // fresh presses rather than as held ones.
    for (int32_t vk : c.keys) Key(vk, false);
    MouseState.heldLeft = MouseState.heldRight = 0;
    MoveShip();
    MoveShip();
  }
}

TEST_F(ShipTest, FirstMainShotInTheFifthFrameOfCAndTheFourthOfTheLeftButton) {
  const auto framesToFirstShot = [] {
    for (int frame = 1; frame <= 10; frame++) {
      MoveShip();
      if (MainShots[1].active) return frame;
    }
    return 0;
  };
  Key(VkC, true);
  // Frame 1 only marks C pressed, and the launcher then needs four calls (frames 2..5) to arm slot
  // 1. The shot starts at the ship's x and 38 px above its y.
  EXPECT_EQ(framesToFirstShot(), 5);
  EXPECT_EQ(MainShots[1].x, 290 + Dx);
  EXPECT_EQ(MainShots[1].y, 300 + Dy - 38);

  // The counter keeps its place while the key is up: the next press arms
  // slot 2 on its fourth launcher call, after the press frame.
  Key(VkC, false);
  MoveShip();
  MoveShip();
  Key(VkC, true);
  int frames = 0;
  while (!MainShots[2].active && frames < 10) {
    MoveShip();
    frames++;
  }
  // One press frame, then four launcher calls, so again five frames in all.
  EXPECT_EQ(frames, 5);

  Key(VkC, false);
  MoveShip();
  // The shots are cleared, so slot 1 is free again. The button needs no press frame, so its four
  // launcher calls end in frame 4.
  ResetPlayerTables();
  MouseState.heldLeft = 1;
  EXPECT_EQ(framesToFirstShot(), 4);
}

TEST_F(ShipTest, TransitionBlocksTheKeysButNotTheMouse) {
  SteeringMode = SteeringMouse;
  MouseState.x = 300 + Dx;
  MouseState.y = 250 + Dy;
  MouseState.heldLeft = 1;
  Key(VkC, true);
  Key(plat::VkLeft, true);
  MoveShip();  // C and Left are held from here on
  // While a screen transition runs, the keys read as up but the mouse still steers and fires.
  ScreenTransition = ScreenTransitionRecord{TransitionJitterRows, 26, 26, -1};
  for (int32_t& counter : LauncherCounters) counter = 0;
  for (int frame = 0; frame < 3; frame++) {
    UpdateShip();
    MoveShip();
  }
  EXPECT_EQ(PlayKeyState[PlayKeyC], KeyUp);
  EXPECT_EQ(PlayKeyState[PlayKeyLeft], KeyUp);
  EXPECT_EQ(LauncherCounters[LauncherMain], 3) << "the button alone fires";
  // Mouse steering puts the ship 30 px left of and above the cursor: 300 - 30 = 270 and 250 - 30 =
  // 220.
  EXPECT_EQ(Ship.x, static_cast<float>(270 + Dx)) << "the ship sits at the cursor, no arrow drift";
  EXPECT_EQ(Ship.y, static_cast<float>(220 + Dy));

  // Once the transition ends a key still down is a new press.
  ScreenTransition = ScreenTransitionRecord{};
  MoveShip();
  EXPECT_EQ(PlayKeyState[PlayKeyC], KeyPressed);
  // The count goes from 3 to 4 because the button fires again; C, which is only now pressed, does
  // not step the launcher in this frame.
  EXPECT_EQ(LauncherCounters[LauncherMain], 4);
}

// The limits in 640x480 terms are x 140..440 and y 100..420. 200 keyboard frames at 2.5 px cover
// 500 px, more than the 200 px from the start to the farthest limit.
TEST_F(ShipTest, FlyingLimitsMoveWithTheLayout) {
  struct Case {
    const char* name;
    int32_t steering;
    int32_t vk;        // held key, keyboard steering
    int32_t mx, my;    // cursor, mouse steering (screen pixels)
    float x, y;        // 640x480 limits reached
  };
  const int32_t w = Layout.ScreenWidth, h = Layout.ScreenHeight;
  const Case cases[] = {
      {"cursor at the top-left corner", SteeringMouse, 0, 0, 0, 140, 100},
      {"cursor at the bottom-right corner", SteeringMouse, 0, w - 1, h - 1, 440, 420},
      {"arrow left", SteeringKeyboard, plat::VkLeft, 0, 0, 140, 300},
      {"arrow right", SteeringKeyboard, plat::VkRight, 0, 0, 440, 300},
      {"arrow up", SteeringKeyboard, plat::VkUp, 0, 0, 290, 100},
      {"arrow down", SteeringKeyboard, plat::VkDown, 0, 0, 290, 420},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlaceShip(290.0f, 300.0f);
    SteeringMode = c.steering;
    MouseState.x = c.mx;
    MouseState.y = c.my;
    if (c.steering == SteeringMouse) {
      // UpdateShip puts the ship at the cursor, unclamped; MoveShip then clamps it to the limits.
      UpdateShip();
      MoveShip();
    } else {
      Key(c.vk, true);
      for (int frame = 0; frame < 200; frame++) MoveShip();
      Key(c.vk, false);
      MoveShip();
    }
    EXPECT_EQ(Ship.x, c.x + static_cast<float>(Dx));
    EXPECT_EQ(Ship.y, c.y + static_cast<float>(Dy));
  }
}

// Test colours painted into the sprite files, so a pixel tells which cell was drawn.
constexpr uint32_t ShipColor = 0x20A0F0;
constexpr uint32_t ExhaustColor[3] = {0xF02020, 0x20F020, 0xF0F020};

TEST_F(ShipTest, ExhaustFromClock70AndTheMouseShipIsDrawnWhereItWas) {
  // Only the fourth 60-wide cell carries ShipColor, so the checks at the ship's corners pass only
  // if that cell is the one drawn.
  game_test::WriteBmp(Dir + "IMAGE/MYME1.BMP", 240, 70,
                      [](int x, int) { return x >= 180 ? ShipColor : game_test::OtherColor; });
  // Three 60-wide exhaust cells, each with its own colour. The cell follows the clock in steps of
  // 10 from 70: clock 70 gives cell 0, 80 cell 1, 90 cell 2, and 100 wraps back to cell 0.
  game_test::WriteBmp(Dir + "IMAGE/MYME1F1.BMP", 180, 80, [](int x, int) { return ExhaustColor[x / 60]; });
  zoDraw::SwapObject("IMAGE/MYME1.BMP", SprMyme1, 0);
  zoDraw::SwapObject("IMAGE/MYME1F1.BMP", SprMyme1f1, 0);

  // The ship picture covers the exhaust cell but for its last 10 rows.
  const int32_t x = 290 + Dx, y = 300 + Dy;
  struct Case {
    float clock;
    int32_t exhaust;  // cell expected below the ship, -1 none
  };
  const Case cases[] = {{0.0f, -1}, {69.9f, -1}, {70.0f, 0}, {80.0f, 1}, {90.0f, 2}, {100.0f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clock);
    StageClock = c.clock;
    zoDraw::ClearBackBuffer();
    UpdateShip();
    EXPECT_TRUE(Near(PixelAt(x, y), ShipColor));
    EXPECT_TRUE(Near(PixelAt(x + 59, y + 69), ShipColor));
    // The pixel just left of the ship stays black, so the ship is drawn at its x and not further
    // left.
    EXPECT_EQ(PixelAt(x - 1, y), 0u);
    if (c.exhaust < 0) {
      EXPECT_EQ(PixelAt(x + 30, y + 75), 0u);
    } else {
      EXPECT_TRUE(Near(PixelAt(x + 30, y + 75), ExhaustColor[c.exhaust]));
    }
  }

  SteeringMode = SteeringMouse;
  MouseState.x = 400 + Dx;
  MouseState.y = 350 + Dy;
  zoDraw::ClearBackBuffer();
  UpdateShip();
  EXPECT_TRUE(Near(PixelAt(x, y), ShipColor)) << "drawn before following the cursor";
  // The ship was drawn at its old place first and only then moved to the cursor minus 30: 400 - 30
  // = 370 and 350 - 30 = 320.
  EXPECT_EQ(Ship.x, static_cast<float>(370 + Dx));
  EXPECT_EQ(Ship.y, static_cast<float>(320 + Dy));
}

TEST_F(ShipTest, DeathSequenceTimeline) {
  PoweredShotsFlag = FastShotsFlag = 1;
  Energy = 999;
  ShipAlive = 0;
  const int32_t bomBefore = SoundPlays(SndBom);
  // Launched fragments after each frame of the sequence (before the move
  // parks any that leave the screen: none get that far in 50 frames here).
  for (int32_t frame = 1; frame <= 50; frame++) {
    SCOPED_TRACE(frame);
    UpdateShip();
    // A new ring of 16 fragments leaves in frames 1, 10, 20, 30 and 40. Energy drops by 16 in
    // frame 40 (999 to 983), and frame 50 makes the ship alive and recovering.
    const int32_t rings = frame >= 40 ? 5 : frame >= 30 ? 4 : frame >= 20 ? 3 : frame >= 10 ? 2 : 1;
    EXPECT_EQ(LaunchedFragments(), 16 * rings);
    EXPECT_EQ(Energy, frame >= 40 ? 983 : 999);
    EXPECT_EQ(PoweredShotsFlag, 0);
    EXPECT_EQ(FastShotsFlag, 0);
    EXPECT_EQ(ShipAlive, frame == 50 ? 1 : 0);
    EXPECT_EQ(ShipRecovering, frame == 50 ? 1 : 0);
    EXPECT_EQ(SoundPlays(SndBom) - bomBefore, frame) << "the explosion restarts every frame";
  }
  EXPECT_EQ(RecoveryCounter, 0) << "the sequence counts no recovery";

  // Each ring leaves from the ship towards (20, 20), its 16 fragments evenly turned.
  for (int32_t k = 0; k < DeathFragmentCount; k++) {
    const DeathFragmentRecord& f = DeathFragment[k];
    EXPECT_GE(f.speed, 120.0f);
    EXPECT_LE(f.speed, 219.0f);
    EXPECT_EQ(f.age, 50);
    // k runs over all 80 records, so the turn k x pi/8 keeps growing from ring to ring and is
    // never wrapped; every record, whatever its ring, shows age 50.
    const double expected = std::atan2(20.0 - (300 + Dy), 20.0 - (290 + Dx)) + k * M_PI / 8.0;
    EXPECT_NEAR(f.angle, expected, 1e-5) << k;
  }

  // The recovery: 249 counted frames, then the fragments vanish at once.
  for (int32_t frame = 1; frame < 249; frame++) UpdateShip();
  EXPECT_EQ(ShipRecovering, 1);
  EXPECT_EQ(LaunchedFragments(), 80);
  UpdateShip();
  EXPECT_EQ(ShipRecovering, 0);
  EXPECT_EQ(ShipAlive, 1);
  EXPECT_EQ(RecoveryCounter, 0);
  for (const DeathFragmentRecord& f : DeathFragment) {
    EXPECT_EQ(f.launched, 0);
    EXPECT_EQ(f.x, ParkX);
    EXPECT_EQ(f.y, ParkY);
    EXPECT_EQ(f.age, 0);
    EXPECT_EQ(f.step, 0);
    EXPECT_EQ(f.column, 0);
    EXPECT_EQ(f.speed, 0.0f);
  }
  EXPECT_EQ(SoundPlays(SndBom) - bomBefore, 50);
}

TEST_F(ShipTest, SixtyTwoDeathsLeaveSevenAndTheNextGoesBelowZeroInItsFortiethFrame) {
  Energy = 999;
  for (int32_t death = 0; death < 62; death++) {
    ShipAlive = 0;
    int frames = 0;
    while (!(ShipAlive == 1 && ShipRecovering == 0) && frames < 400) {
      UpdateShip();
      frames++;
    }
    // Each death takes 50 sequence frames plus 249 recovery frames and costs 16 energy: 999 - 62 x
    // 16 = 7.
    ASSERT_EQ(frames, 50 + 249) << "death " << death;
  }
  EXPECT_EQ(Energy, 7);
  ShipAlive = 0;
  for (int frame = 0; frame < 39; frame++) UpdateShip();
  EXPECT_EQ(Energy, 7);
  UpdateShip();
  // Energy has no floor at zero: the 40th frame of the next death takes 16 from 7, giving -9.
  EXPECT_EQ(Energy, -9);
}

TEST_F(ShipTest, HitsWhileRecoveringAreUndoneAndNotCounted) {
  ShipAlive = 1;
  ShipRecovering = 1;
  RecoveryCounter = 0;
  PoweredShotsFlag = FastShotsFlag = 1;
  const int32_t bomBefore = SoundPlays(SndBom);
  // These 100 frames advance RecoveryCounter to 100. The 500 hit frames that follow add nothing to
  // it, and 149 more frames make up the 249 that end the recovery.
  for (int frame = 0; frame < 100; frame++) UpdateShip();
  for (int frame = 0; frame < 500; frame++) {
    ShipAlive = 0;  // a bullet every frame
    UpdateShip();
    ASSERT_EQ(ShipAlive, 1);
  }
  EXPECT_EQ(RecoveryCounter, 100);
  EXPECT_EQ(ShipRecovering, 1);
  EXPECT_EQ(Energy, 999);
  EXPECT_EQ(PoweredShotsFlag, 1);
  EXPECT_EQ(LaunchedFragments(), 0);
  EXPECT_EQ(SoundPlays(SndBom), bomBefore);
  for (int frame = 0; frame < 149; frame++) UpdateShip();
  EXPECT_EQ(ShipRecovering, 0);
}

TEST_F(ShipTest, ContinueFreezesAnInterruptedSequenceUntilTheRecoveryEnds) {
  ShipAlive = 0;
  // 15 frames into the sequence, two rings are out when the continue arrives.
  for (int frame = 0; frame < 15; frame++) UpdateShip();
  // The continue key's effect.
  ShipAlive = 1;
  ShipRecovering = 1;
  DeathFragmentRecord frozen[DeathFragmentCount];
  std::copy(std::begin(DeathFragment), std::end(DeathFragment), frozen);
  // While the recovery runs, the interrupted fragments neither move nor age; the 249th frame
  // clears them all at once.
  for (int frame = 0; frame < 248; frame++) UpdateShip();
  for (int32_t k = 0; k < DeathFragmentCount; k++) {
    EXPECT_EQ(DeathFragment[k].x, frozen[k].x);
    EXPECT_EQ(DeathFragment[k].age, frozen[k].age);
    EXPECT_EQ(DeathFragment[k].step, frozen[k].step);
  }
  UpdateShip();
  EXPECT_EQ(LaunchedFragments(), 0);
  EXPECT_EQ(DeathFragment[0].age, 0);
}

TEST_F(ShipTest, ImmuneShipStaysHitWithNoConsequence) {
  NoDeathFlag = 1;
  PoweredShotsFlag = FastShotsFlag = 1;
  ShipAlive = 0;
  const int32_t bomBefore = SoundPlays(SndBom);
  // With NoDeathFlag set, the hit is never undone and has no cost: no sequence, no sound, no loss
  // of energy or power, and no recovery.
  for (int frame = 0; frame < 300; frame++) UpdateShip();
  EXPECT_EQ(ShipAlive, 0);
  EXPECT_EQ(ShipRecovering, 0);
  EXPECT_EQ(Energy, 999);
  EXPECT_EQ(PoweredShotsFlag, 1);
  EXPECT_EQ(FastShotsFlag, 1);
  EXPECT_EQ(LaunchedFragments(), 0);
  EXPECT_EQ(SoundPlays(SndBom), bomBefore);
}

TEST_F(ShipTest, FragmentsLeaveAtTheScreenEdges) {
  // One launched fragment moving 1 px a frame along the angle.
  const float w = static_cast<float>(Layout.ScreenWidth), h = static_cast<float>(Layout.ScreenHeight);
  const float right = 0.0f, down = static_cast<float>(M_PI / 2), left = static_cast<float>(M_PI),
              up = static_cast<float>(-M_PI / 2);
  struct Case {
    const char* name;
    float angle, x, y;
    bool parked;
  };
  // Each pair straddles a bound by half a pixel: w - 1 moves exactly onto w and the fragment
  // stays, while w - 0.5 moves to w + 0.5 and is parked. On the left and top the bound is -60.
  const Case cases[] = {
      {"right edge reached", right, w - 1, 200, false}, {"right edge passed", right, w - 0.5f, 200, true},
      {"bottom edge reached", down, 300, h - 1, false}, {"bottom edge passed", down, 300, h - 0.5f, true},
      {"left at -60", left, -59, 200, false},            {"left beyond -60", left, -59.5f, 200, true},
      {"top at -60", up, 300, -59, false},               {"top beyond -60", up, 300, -59.5f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeathFragmentRecord& f = DeathFragment[0];
    // Speed 64 at 1/64 s a frame is 1 px a frame along the angle.
    f = DeathFragmentRecord{1, c.x, c.y, c.angle, 64.0f, 0, 0, 0, 0};
    MoveDeathFragments();
    EXPECT_EQ(f.launched, c.parked ? 0 : 1);
    if (c.parked) {
      EXPECT_EQ(f.x, ParkX);
      EXPECT_EQ(f.y, ParkY);
    }
  }
}

TEST_F(ShipTest, FragmentCellsCycleInFifteenFramesSkippingTheFirstCellOfRowTwo) {
  const auto cellColor = [](int col, int row) {
    // Red grows with the column and blue with the row, so all 16 cells of the 8 x 2 grid of 60 px
    // cells have different colours.
    return static_cast<uint32_t>((0x18 * (1 + col)) << 16 | 0x60 * (1 + row));
  };
  game_test::WriteBmp(Dir + "IMAGE/GFBAK1.BMP", 480, 120,
                      [&](int x, int y) { return cellColor(x / 60, y / 60); });
  zoDraw::SwapObject("IMAGE/GFBAK1.BMP", SprGfbak1, 0);
  // A 15-frame cycle: row 0 columns 0..7, then row 1 columns 1..7, then back to cell (0, 0).
  const int32_t expected[16][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0},
                                   {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {0, 0}};
  DeathFragment[5].x = static_cast<float>(200 + Dx);
  DeathFragment[5].y = static_cast<float>(200 + Dy);
  for (int frame = 0; frame < 16; frame++) {
    SCOPED_TRACE(frame);
    zoDraw::ClearBackBuffer();
    DrawDeathFragments();
    // Nothing else runs in the loop, so each DrawDeathFragments call advances the cell. The
    // checked pixel is 30 px inside the fragment, at the middle of its cell.
    EXPECT_TRUE(Near(PixelAt(230 + Dx, 230 + Dy), cellColor(expected[frame][0], expected[frame][1])));
  }
}

}  // namespace
