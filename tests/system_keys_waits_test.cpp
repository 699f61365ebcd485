// Key states, waits and the frame clock of zoSystem.
#include <gtest/gtest.h>

#include <vector>

#include "engine/zoDraw.h"
#include "engine/zoSystem.h"
#include "platform/headless/headless.h"
#include "platform/plat_window.h"

namespace {

// Each test resets the headless platform and zoSystem, and clears the global ScreenTransition
// before and after, so no key, clock, wait or transition carries over.
class SystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::headless::Reset();
    zoSystem::ResetState();
    ScreenTransition = ScreenTransitionRecord{0, 0, 0, 0};
  }
  void TearDown() override { ScreenTransition = ScreenTransitionRecord{0, 0, 0, 0}; }

  // Feeds one key message through the queue, as the main loop would take it.
  static void Key(int32_t kind, int32_t vk) {
    // Posting and then taking the message is what lets ReadKey see the key; the ASSERT returns
    // only from this helper.
    plat::PostMessage(plat::Message{kind, vk, 0, 0});
    plat::Message m;
    ASSERT_TRUE(plat::PeekMessage(&m));
  }
};

TEST_F(SystemTest, KeyStateFollowsDownAndUpAcrossFrames) {
  // Each step: key down (1) or up (0) during the frame, then the expected state.
  struct Case {
    const char* name;
    std::vector<int> down;
    std::vector<int32_t> expected;
  };
  // A key held down again right after a release frame reports KeyHeld, not a new KeyPressed.
  const Case cases[] = {
      {"held then released", {1, 1, 1, 0, 0}, {KeyPressed, KeyHeld, KeyHeld, KeyReleased, KeyUp}},
      {"up for one frame gives no second press", {1, 1, 0, 1}, {KeyPressed, KeyHeld, KeyReleased, KeyHeld}},
      {"tap", {1, 0, 1}, {KeyPressed, KeyReleased, KeyHeld}},
      {"never pressed", {0, 0}, {KeyUp, KeyUp}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The queue is reset per case, and state restarts at KeyUp, so the previous case's key does
    // not leak in.
    plat::headless::Reset();
    int32_t state = KeyUp;
    for (size_t i = 0; i < c.down.size(); ++i) {
      Key(c.down[i] ? plat::MsgKeyDown : plat::MsgKeyUp, plat::VkLeft);
      zoSystem::ReadKey(plat::VkLeft, state);
      EXPECT_EQ(state, c.expected[i]) << "frame " << i;
    }
  }
}

TEST_F(SystemTest, KeysReadZeroWhileTransitionRunsThenPressedAfter) {
  int32_t state = KeyUp;
  Key(plat::MsgKeyDown, plat::VkSpace);
  // While the transition step is above 0 the key reads KeyUp; the state stays KeyUp, so at step 0
  // the held key still shows as a fresh press.
  ScreenTransition = ScreenTransitionRecord{TransitionJitterRows, 3, 3, -1};
  for (int step = 3; step >= 1; --step) {
    ScreenTransition.step = step;
    zoSystem::ReadKey(plat::VkSpace, state);
    EXPECT_EQ(state, KeyUp);
  }
  ScreenTransition.step = 0;
  zoSystem::ReadKey(plat::VkSpace, state);
  EXPECT_EQ(state, KeyPressed);
}

TEST_F(SystemTest, WaitNeverSetIsNeverDone) {
  // With no wait set, WaitDone stays 0 both near the top of the 32-bit clock and a million
  // milliseconds later.
  plat::headless::SetClock(0xFFFFFF00u);
  EXPECT_EQ(zoSystem::WaitDone(1), 0);
  plat::headless::AdvanceClock(1000000);
  EXPECT_EQ(zoSystem::WaitDone(1), 0);
}

TEST_F(SystemTest, WaitOfZeroIsDoneAtOnce) {
  plat::headless::SetClock(12345);
  EXPECT_EQ(zoSystem::SetWait(3, 0), 1);
  EXPECT_EQ(zoSystem::WaitDone(3), 1);
}

// 0xFFFFFFFF - 500 plus 1000 wraps to 499: after 999 ms the wait is not done, after 1000 it is,
// and it stays done.
TEST_F(SystemTest, WaitSetJustBeforeTheClockWrapsEndsOnTime) {
  plat::headless::SetClock(0xFFFFFFFFu - 500);
  ASSERT_EQ(zoSystem::SetWait(1, 1000), 1);  // deadline past the wrap
  EXPECT_EQ(zoSystem::WaitDone(1), 0);
  plat::headless::AdvanceClock(999);
  EXPECT_EQ(zoSystem::WaitDone(1), 0);
  plat::headless::AdvanceClock(1);
  EXPECT_EQ(zoSystem::WaitDone(1), 1);
  plat::headless::AdvanceClock(100000);
  EXPECT_EQ(zoSystem::WaitDone(1), 1);
}

TEST_F(SystemTest, WaitNumbersOutsideOneToTen) {
  // Includes the largest and smallest int32 values to probe the bounds check at both ends.
  for (int32_t n : {0, 11, -1, 0x7FFFFFFF, static_cast<int32_t>(0x80000000u)}) {
    SCOPED_TRACE(n);
    plat::headless::Reset();
    EXPECT_EQ(zoSystem::SetWait(n, 0), 0);
    ASSERT_EQ(plat::headless::Boxes().size(), 1u);
    EXPECT_EQ(plat::headless::Boxes()[0], "エラー発生|zoSystem::SetWait : ウェイトNoが範囲外です");
    EXPECT_EQ(zoSystem::WaitDone(n), 0);  // answered, not read outside the table
  }
  // None of the rejected numbers touched slots 1 to 10.
  for (int32_t n = 1; n <= 10; ++n) EXPECT_EQ(zoSystem::WaitDone(n), 0);
}

// FrameClock takes the clock reading at reset and FrameDelta starts at 0.
TEST_F(SystemTest, FrameClockCountsFromTheReset) {
  plat::headless::SetClock(5000);
  zoSystem::ResetFrameClock();
  EXPECT_EQ(FrameDelta, 0.0f);
  EXPECT_EQ(FrameClock, 5000u);
}

// The box text joins the title and "function : message" with "|", and exactly one beep sounds.
TEST_F(SystemTest, ReportErrorShowsOneBoxAndBeeps) {
  EXPECT_EQ(zoSystem::ReportError("zoDraw::LoadObject", "BMPファイルを読み込めません", 7), 0);
  ASSERT_EQ(plat::headless::Boxes().size(), 1u);
  EXPECT_EQ(plat::headless::Boxes()[0], "エラー発生|zoDraw::LoadObject : BMPファイルを読み込めません");
  EXPECT_EQ(plat::headless::Beeps(), 1);
}

TEST_F(SystemTest, ProgramDirEndsWithTheSeparator) {
  plat::headless::SetProgramDir("/games/shooter");
  EXPECT_EQ(zoSystem::GetProgramDir(0), "/games/shooter/");
}

}  // namespace
