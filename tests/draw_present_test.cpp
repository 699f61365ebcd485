// Ending frames: the JitterRows transition, row by row against the game's
// generator, the vertical-blank wait and what reaches the screen.
#include <gtest/gtest.h>

#include <vector>

#include "engine/game_rand.h"
#include "engine/zoDraw.h"
#include "platform/plat_clock.h"
#include "platform/plat_window.h"
#include "tests/draw_fixtures.h"

namespace {

using drawtest::DisplayTest;

// The back buffer is W by H. Rows are shaken only in the columns from FieldLeft up to but not
// including FieldRight, and every column outside that range shows the new frame.
constexpr int32_t W = 640, H = 480, FieldLeft = 140, FieldRight = 500;

// Each pixel of the old frame carries its x above bit 8 and the low byte of its y. A shaken row
// therefore shows its shift as an offset in x.
uint32_t OldPixel(int32_t x, int32_t y) {
  return 0x400000u | (static_cast<uint32_t>(x) << 8) | (static_cast<uint32_t>(y) & 0xFF);
}
// The new frame's pattern sets 0x800000 where the old one sets 0x400000, so no new pixel can equal
// an old pixel.
uint32_t NewPixel(int32_t x, int32_t y) { return 0x800000u | (static_cast<uint32_t>(y) << 4) | (x & 0xF); }

class PresentTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    Start();
  }

  // Writes through the back buffer pointer row by row, with a stride of W.
  static void Draw(uint32_t (*pattern)(int32_t, int32_t)) {
    uint32_t* p = const_cast<uint32_t*>(zoDraw::BackBufferPixels());
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x) p[y * W + x] = pattern(x, y);
  }

  // The frame a JitterRows step of step s and length L must show, drawing its
  // shifts from the generator as it stands; also counts the draws.
  static std::vector<uint32_t> Expected(int32_t s, int32_t L, int32_t* draws) {
    std::vector<uint32_t> frame(static_cast<size_t>(W) * H);
    *draws = 0;
    for (int32_t y = 0; y < H; ++y) {
      int32_t shift = 0;
      // Rows whose index is a multiple of s stay open: they show the new frame in full and take no
      // draw from the generator. At s equal to 1 every row is open.
      const bool open = y % s == 0;
      if (!open) {
        // The shift lies in [s-1-L, L-s]. At s=L=26 the modulus is 2 and the offset is -1, so the
        // shift is -1 or 0. At s=13 the modulus is 28 and the offset is -14, giving shifts from
        // -14 to 13.
        shift = GameRand() % (2 * (L - s) + 2) + s - 1 - L;
        ++*draws;
      }
      for (int32_t x = 0; x < W; ++x) {
        const bool inField = x >= FieldLeft && x < FieldRight;
        // Inside the field a shaken row reads the old pixel from x minus the shift. Everywhere
        // else the pixel is the new frame's.
        frame[y * W + x] = (!open && inField) ? OldPixel(x - shift, y) : NewPixel(x, y);
      }
    }
    return frame;
  }

  static std::vector<uint32_t> Shown() {
    const uint32_t* p = plat::headless::LastFramePixels();
    // An empty vector when nothing has been presented yet, so the comparison fails instead of
    // reading through null.
    return p == nullptr ? std::vector<uint32_t>() : std::vector<uint32_t>(p, p + W * H);
  }
};

TEST_F(PresentTest, JitterRowsShowsTheOldRowsShiftedStepByStep) {
  const int32_t L = 26;
  Draw(OldPixel);
  zoDraw::StartTransition(L);
  EXPECT_EQ(ScreenTransition.type, TransitionJitterRows);
  // Seeded after StartTransition, so the draws compared below are only those the steps make.
  GameSrand(12345);
  for (int32_t s = L; s >= 1; --s) {
    SCOPED_TRACE(s);
    ASSERT_EQ(ScreenTransition.step, s);
    ASSERT_EQ(ScreenTransition.direction, -1);
    // The state is saved, Expected consumes its draws, and then the state is restored. Present
    // then meets the same sequence of values.
    const uint32_t seed = GameRandState();
    int32_t draws = 0;
    const std::vector<uint32_t> expected = Expected(s, L, &draws);
    const uint32_t after = GameRandState();
    // One draw for each row that is not open, that is H minus ceil(H/s). At s=26 that is 480 -
    // 505/26 = 480 - 19 = 461.
    EXPECT_EQ(draws, H - (H + s - 1) / s);
    GameSrand(seed);
    Draw(NewPixel);
    zoDraw::Present();
    ASSERT_EQ(GameRandState(), after) << "one draw from the generator per shaken row";
    ASSERT_EQ(Shown(), expected);
  }
  EXPECT_EQ(ScreenTransition.step, 0);
  EXPECT_EQ(ScreenTransition.direction, 0);
  // One presented frame for each step, from L down to 1.
  EXPECT_EQ(plat::headless::PresentedFrames(), L);
  // The next frame is drawn untouched.
  const uint32_t seed = GameRandState();
  Draw(NewPixel);
  zoDraw::Present();
  EXPECT_EQ(GameRandState(), seed);
  EXPECT_EQ(Shown()[100 * W + 200], NewPixel(200, 100));
}

TEST_F(PresentTest, KeysReadZeroForExactlyTheTransitionsFrames) {
  for (int32_t L : {26, 30, 60}) {
    SCOPED_TRACE(L);
    // Each length starts from a freshly opened display.
    zoDraw::Release();
    plat::headless::ResetDisplay();
    Start();
    plat::PostMessage(plat::Message{plat::MsgKeyDown, plat::VkLeft, 0, 0});
    plat::Message m;
    // The posted key-down only reaches ReadKey once the message has been taken from the queue.
    ASSERT_TRUE(plat::PeekMessage(&m));
    int32_t key = KeyUp;
    zoDraw::StartTransition(L);
    int32_t zeroFrames = 0;
    for (int32_t frame = 0; frame < L + 2; ++frame) {
      zoSystem::ReadKey(plat::VkLeft, key);
      if (key == 0) ++zeroFrames;
      zoDraw::ClearBackBuffer();
      zoDraw::Present();
    }
    EXPECT_EQ(zeroFrames, L);
    // Once the transition ends, the held key reads live again.
    EXPECT_NE(key, 0);
    EXPECT_EQ(plat::headless::PresentedFrames(), L + 2);
  }
}

TEST_F(PresentTest, ANewTransitionReplacesARunningOne) {
  Draw(OldPixel);
  zoDraw::StartTransition(60);
  for (int i = 0; i < 10; ++i) zoDraw::Present();
  // Each present counts the step down by one, so ten presents take 60 to 50.
  EXPECT_EQ(ScreenTransition.step, 50);
  Draw(NewPixel);
  zoDraw::StartTransition(30);
  EXPECT_EQ(ScreenTransition.step, 30);
  EXPECT_EQ(ScreenTransition.length, 30);
  // Object 1 holds the new transition's old picture, so starting a transition takes the back
  // buffer as it stands at that moment.
  EXPECT_EQ(zoDraw::ObjectPixels(1, nullptr, nullptr)[5 * W + 200], NewPixel(200, 5));
}

TEST_F(PresentTest, OddTransitionFieldsNeitherDivideByZeroNorDraw) {
  struct Case {
    const char* name;
    ScreenTransitionRecord t;
    int32_t stepAfter;
  };
  // Each record is written in the order type, length, step, direction.
  const Case cases[] = {
      {"step beyond the length", {TransitionJitterRows, 5, 9, -1}, 8},
      {"length 0", {TransitionJitterRows, 0, 1, -1}, 0},
      {"negative step counting down", {TransitionJitterRows, 26, -3, -1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenTransition = c.t;
    const uint32_t seed = GameRandState();
    Draw(NewPixel);
    zoDraw::Present();
    EXPECT_EQ(GameRandState(), seed);
    EXPECT_EQ(Shown()[100 * W + 200], NewPixel(200, 100));
    EXPECT_EQ(ScreenTransition.step, c.stepAfter);
  }
  // A length of 0 starts no transition.
  zoDraw::StartTransition(0);
  EXPECT_EQ(ScreenTransition.step, 0);
}

TEST_F(PresentTest, VerticalBlankWaitOnlyWithTheFlag) {
  const uint32_t start = plat::TimeGetTime();
  zoDraw::SetVSync(0);
  zoDraw::Present();
  EXPECT_EQ(plat::headless::VSyncWaits(), 0);
  // With the flag off, the clock is not advanced.
  EXPECT_EQ(plat::TimeGetTime(), start);
  zoDraw::SetVSync(1);
  zoDraw::Present();
  zoDraw::Present();
  zoDraw::Present();
  EXPECT_EQ(plat::headless::VSyncWaits(), 3);
  EXPECT_EQ(plat::TimeGetTime() - start, 50u);  // 16 + 17 + 17 ms at 60 Hz
  // Four presents: the one made with the flag off counts too.
  EXPECT_EQ(plat::headless::PresentedFrames(), 4);
}

TEST_F(PresentTest, NothingAfterRelease) {
  zoDraw::Present();
  zoDraw::Release();
  // After Release, presents and draws do nothing. Only the present made before Release was
  // counted.
  zoDraw::Present();
  zoDraw::DrawObject(200, 100, 0, 0, 0, 8, 8);
  EXPECT_EQ(zoDraw::ClearBackBuffer(), DrawFailed);
  EXPECT_EQ(zoDraw::BackBufferPixels(), nullptr);
  EXPECT_EQ(plat::headless::PresentedFrames(), 1);
}

}  // namespace
