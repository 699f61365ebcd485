// How often the whole loop runs a frame, in the build's own revision: the
// earlier one's limiter holds it to 60 frames a second even on a display that
// refreshes at 120 Hz; the later one has no limiter and runs a frame per
// refresh.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/zoSystem.h"
#include "game/shell.h"
#include "layout/layout.h"
#include "platform/headless/headless.h"
#include "platform/plat_window.h"
#include "tests/game_fixture.h"

namespace {

// The frame time each frame was given: the time since the previous frame began.
std::vector<float> FrameTimes;

void NoteFrame() { FrameTimes.push_back(FrameDelta); }

class FramePacing : public ::testing::Test {
 protected:
  void SetUp() override {
    game_test::ResetEveryModule();
    Dir = game_test::MakeProgramDir();
    ASSERT_FALSE(Dir.empty());
    plat::headless::SetProgramDir(Dir);
    FrameTimes.clear();
    AfterFrameHook = NoteFrame;
  }
  void TearDown() override {
    if (!zoSystem::HasQuit()) zoSystem::Quit();
    game_test::ResetEveryModule();
    game_test::RemoveProgramDir(Dir);
  }
  std::string Dir;
};

TEST_F(FramePacing, SixtyFramesASecondInTheEarlierRevisionAndAFramePerRefreshInTheLater) {
  constexpr int32_t FrameCount = 12;
  plat::headless::SetRefreshHz(120);
  plat::headless::ScriptMessage(FrameCount, plat::Message{plat::MsgKeyDown, plat::VkEscape, 0, 0});
  ASSERT_EQ(WinMain(), 0);
  ASSERT_EQ(FrameTimes.size(), static_cast<size_t>(FrameCount));
  // The virtual clock counts whole milliseconds: a 120th of a second is 8 or
  // 9 of them, a 60th 16 or 17; the earlier revision's frames may take one
  // more, since the headless loop charges a millisecond for a pass that
  // follows one that ran no frame (the pass the limiter slept in).
  const float shortest = (Revision2011 ? 16 : 8) / 1000.0f;
  const float longest = (Revision2011 ? 18 : 9) / 1000.0f;
  for (size_t i = 1; i < FrameTimes.size(); i++) {
    SCOPED_TRACE("frame " + std::to_string(i) + (Revision2011 ? " of the earlier revision" : " of the later revision"));
    EXPECT_GE(FrameTimes[i], shortest);
    EXPECT_LE(FrameTimes[i], longest);
  }
}

}  // namespace
