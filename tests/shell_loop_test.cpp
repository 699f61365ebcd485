// The main loop, the window procedure and the command keys, driven in process
// through the headless backend.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/zoDraw.h"
#include "engine/zoSystem.h"
#include "game/game_state.h"
#include "game/shell.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_display.h"
#include "platform/plat_clock.h"
#include "platform/plat_system.h"
#include "platform/plat_window.h"
#include "tests/sound_midi_fixtures.h"

#ifndef SHOOTER_BUILD_DIR
#define SHOOTER_BUILD_DIR "."
#endif

namespace {

struct FrameSeen {
  int32_t state;
  int32_t entered;
  int32_t appActive;
  float delta;
  uint32_t clock;  // the virtual clock once the frame is over
};

std::vector<FrameSeen> Frames;

void RecordFrame() {
  Frames.push_back(FrameSeen{GameState, StateEntered, AppActive, FrameDelta, plat::TimeGetTime()});
}

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::headless::Reset();
    plat::headless::SetProgramDir(SHOOTER_BUILD_DIR);
    zoSystem::ResetState();
    Frames.clear();
    AfterFrameHook = RecordFrame;
  }
  void TearDown() override {
    AfterFrameHook = nullptr;
    // A run that ended without ESC or close leaves the engine up.
    if (!zoSystem::HasQuit()) zoSystem::Quit();
    zoSystem::ResetState();
  }
  static void Script(int32_t frame, int32_t kind, int32_t wparam = 0, int32_t x = 0, int32_t y = 0) {
    plat::headless::ScriptMessage(frame, plat::Message{kind, wparam, x, y});
  }
};

TEST_F(ShellTest, EscapeEndsTheRunAfterTheFramesBeforeIt) {
  Script(5, plat::MsgKeyDown, plat::VkEscape);
  EXPECT_EQ(WinMain(), 0);
  EXPECT_EQ(Frames.size(), 5u);
  EXPECT_TRUE(zoSystem::HasQuit());
  EXPECT_EQ(ClosingState, ClosingDone);
  EXPECT_FALSE(plat::headless::WindowCreated());
  EXPECT_TRUE(plat::headless::Boxes().empty());
}

TEST_F(ShellTest, ClosingTheWindowShutsDownOnce) {
  Script(3, plat::MsgClose);
  Script(3, plat::MsgClose);  // a second close finds the window gone
  EXPECT_EQ(WinMain(), 0);
  EXPECT_EQ(Frames.size(), 3u);
  EXPECT_TRUE(zoSystem::HasQuit());
  EXPECT_EQ(zoSystem::Quit(), 1);  // runs once only
}

TEST_F(ShellTest, FirstFrameOfEachStateIsEntered) {
  Script(3, plat::MsgKeyDown, 'T');  // T in the title re-enters it
  plat::headless::SetFrameLimit(5);
  WinMain();
  ASSERT_EQ(Frames.size(), 5u);
  const int32_t expectedEntered[] = {1, 0, 0, 1, 0};
  for (size_t i = 0; i < Frames.size(); ++i) {
    EXPECT_EQ(Frames[i].state, StateTitle) << i;
    EXPECT_EQ(Frames[i].entered, expectedEntered[i]) << i;
  }
}

TEST_F(ShellTest, InactiveFullScreenRunsNoFramesAndComesBackWithoutTheStall) {
  Script(2, plat::MsgActivateApp, 0);
  Script(2, plat::MsgActivateApp, 1);
  plat::headless::SetFrameLimit(4);
  WinMain();
  ASSERT_EQ(Frames.size(), 4u);
  for (const FrameSeen& f : Frames) EXPECT_EQ(f.appActive, 1);
  EXPECT_EQ(Frames[2].delta, 0.0f);  // the clock was reset on activation
}

TEST_F(ShellTest, StartUpRunsInOrderAndGoesOnAfterAFailedDisplay) {
  std::vector<std::string> events;
  plat::headless::SetEventSink([&events](const std::string& line) { events.push_back(line); });
  StateChangeHook = [](int32_t, int32_t to) { Frames.push_back(FrameSeen{to, -1, AppActive, 0.0f, 0}); };
  plat::headless::AddFailure("display");
  Script(2, plat::MsgKeyDown, plat::VkEscape);
  EXPECT_EQ(WinMain(), 0);
  StateChangeHook = nullptr;
  plat::headless::SetEventSink(nullptr);
  // The window, then the engine's start-up with its one box, then the title.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].rfind("event=window ", 0), 0u) << events[0];
  EXPECT_EQ(events[1], "event=box text=\"zoDraw::Screen : DirectDrawが使用できません\"");
  ASSERT_EQ(Frames.size(), 3u);
  EXPECT_EQ(Frames[0].entered, -1);  // the state change of the asset loading
  EXPECT_EQ(Frames[0].state, StateTitle);
  EXPECT_EQ(Frames[1].entered, 1);
  EXPECT_EQ(Frames[2].entered, 0);
}

TEST_F(ShellTest, SecondCopyCreatesNothingAndLeavesSilently) {
  plat::headless::SetOtherInstanceRunning(true);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(WinMain(), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(plat::headless::WindowCreated());
  EXPECT_EQ(plat::headless::RaiseRequests(), 1);
  EXPECT_TRUE(Frames.empty());
}

TEST_F(ShellTest, NoWindowEndsAtOnceWithTheReasonAndAFailureStatus) {
  plat::headless::AddFailure("window");
  ::testing::internal::CaptureStderr();
  const int status = WinMain();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, ExitNoWindow);
  EXPECT_NE(status, 0);
  EXPECT_EQ(err, "shooter: cannot create the window: the failure \"window\" was injected\n");
  EXPECT_TRUE(Frames.empty());
  EXPECT_TRUE(plat::headless::Boxes().empty());
  EXPECT_FALSE(plat::InstanceLockHeld());  // a copy started next is not turned away
}

// Presenting paces the loop; a frame that shows nothing waits one refresh
// instead, so the loop never spins and the virtual clock moves the same way.
TEST_F(ShellTest, EveryFrameTakesOneRefreshWhetherOrNotItPresents) {
  struct Case {
    const char* what;
    const char* failure;
    int32_t refreshHz;
    bool presents;
  };
  const Case cases[] = {
      {"title on a display", nullptr, 60, true},
      {"title without a display", "display", 60, false},
      {"title without a display at 100 Hz", "display", 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.failure != nullptr) plat::headless::AddFailure(c.failure);
    plat::headless::SetRefreshHz(c.refreshHz);
    plat::headless::SetFrameLimit(7);
    ASSERT_EQ(WinMain(), 0);
    ASSERT_EQ(Frames.size(), 7u);
    EXPECT_EQ(plat::headless::PresentedFrames(), c.presents ? 7 : 0);
    EXPECT_EQ(plat::headless::VSyncWaits(), c.presents ? 7 : 0);
    EXPECT_EQ(plat::headless::IdleWaits(), c.presents ? 0 : 7);
    for (size_t i = 1; i < Frames.size(); ++i) {
      const uint32_t step = Frames[i].clock - Frames[i - 1].clock;
      EXPECT_GE(step, 1000u / static_cast<uint32_t>(c.refreshHz)) << i;
      EXPECT_LE(step, 1000u / static_cast<uint32_t>(c.refreshHz) + 1) << i;
    }
    TearDown();
    SetUp();
  }
}

// A frame of a state that has no frame function shows nothing either.
TEST_F(ShellTest, AStateWithoutAFrameFunctionWaitsOneRefreshPerFrame) {
  AfterFrameHook = [] {
    RecordFrame();
    if (Frames.size() == 2) SetGameState(StateEnding + 5);
  };
  plat::headless::SetFrameLimit(6);
  WinMain();
  ASSERT_EQ(Frames.size(), 6u);
  EXPECT_EQ(plat::headless::PresentedFrames(), 2);
  EXPECT_EQ(plat::headless::IdleWaits(), 4);
  for (size_t i = 2; i < Frames.size(); ++i) {
    EXPECT_EQ(Frames[i].state, StateEnding + 5);
    EXPECT_GE(Frames[i].clock - Frames[i - 1].clock, 16u) << i;
    EXPECT_LE(Frames[i].clock - Frames[i - 1].clock, 17u) << i;
  }
}

// The build's pictures and sounds, with this stage tune.
std::string ProgramFolderWithStageTune(const midifix::Bytes& tune) {
  char pattern[] = "/tmp/shooter-shell-test-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (made == nullptr) return "";
  const std::filesystem::path dir(made);
  const std::filesystem::path build = std::filesystem::absolute(SHOOTER_BUILD_DIR);
  std::error_code error;
  std::filesystem::create_directory_symlink(build / "IMAGE", dir / "IMAGE", error);
  std::filesystem::create_directory_symlink(build / "SOUND", dir / "SOUND", error);
  std::filesystem::create_directory(dir / "MIDI", error);
  if (error || !midifix::WriteFile((dir / "MIDI/QTMU1.MID").string(), tune)) return "";
  return dir.string();
}

// The music is polled once a frame, not at every message, and a play lasts
// at least the shortest play: a stage tune that ends at once is restarted
// once a second, not in every frame; the queue empties, so frames run and ESC
// ends the program at once.
TEST_F(ShellTest, StageTuneThatEndsAtOnceLeavesFramesAndKeysRunning) {
  for (const midifix::NamedTune& c : midifix::TunesThatEndAtOnce()) {
    SCOPED_TRACE(c.what);
    const std::string dir = ProgramFolderWithStageTune(c.tune);
    ASSERT_FALSE(dir.empty());
    plat::headless::SetProgramDir(dir);
    ScreenTransition = ScreenTransitionRecord{};
    // A loop whose queue never empties would never come back: stop it.
    int32_t musicEvents = 0;
    plat::headless::SetEventSink([&musicEvents](const std::string& line) {
      if (line.rfind("event=music ", 0) == 0 && ++musicEvents > 5000) {
        throw std::runtime_error("the message queue never empties");
      }
    });
    Script(2, plat::MsgKeyDown, plat::VkReturn);
    Script(3, plat::MsgKeyUp, plat::VkReturn);
    Script(90, plat::MsgKeyDown, plat::VkEscape);
    int status = -1;
    EXPECT_NO_THROW(status = WinMain());
    plat::headless::SetEventSink(nullptr);
    std::filesystem::remove_all(dir);

    EXPECT_EQ(status, 0);
    EXPECT_EQ(Frames.size(), 90u);
    const auto stageFrames = std::count_if(Frames.begin(), Frames.end(),
                                           [](const FrameSeen& f) { return f.state == StateStage1; });
    EXPECT_GE(stageFrames, 85);
    std::map<int32_t, int32_t> playsByFrame;
    for (const auto& m : plat::headless::MusicCommands()) {
      if (m.command == "play midi notify") ++playsByFrame[m.frame];
    }
    // Frames 3 to 89, a second and a half: the first play and one restart.
    EXPECT_EQ(playsByFrame.size(), 2u);
    for (const auto& p : playsByFrame) EXPECT_EQ(p.second, 1);
    ASSERT_GE(plat::headless::MusicCommands().size(), 2u);
    EXPECT_EQ(plat::headless::MusicCommands().back().command, "close midi");
    EXPECT_EQ(plat::headless::MusicCommands().back().frame, 90);
    EXPECT_TRUE(zoSystem::HasQuit());
    TearDown();
    SetUp();
  }
}

TEST(ShellKeys, PauseTogglesOnEveryRepeatButNotUnderTheContinuePrompt) {
  PauseFlag = 0;
  ContinuePrompt = 0;
  HandleCommandKey('S');
  EXPECT_EQ(PauseFlag, 1);
  HandleCommandKey('S');  // auto-repeat
  EXPECT_EQ(PauseFlag, 0);
  ContinuePrompt = 1;
  HandleCommandKey('S');
  EXPECT_EQ(PauseFlag, 0);
  EXPECT_EQ(CommandKey, 'S');
  ContinuePrompt = 0;
  CommandKey = 0;
}

TEST(ShellKeys, KeyUpClearsOnlyItsOwnCommandKey) {
  CommandKey = 0;
  MainWindowProc(plat::Message{plat::MsgKeyDown, 'M', 0, 0});
  EXPECT_EQ(CommandKey, 'M');
  MainWindowProc(plat::Message{plat::MsgKeyUp, 'K', 0, 0});
  EXPECT_EQ(CommandKey, 'M');
  MainWindowProc(plat::Message{plat::MsgKeyUp, 'M', 0, 0});
  EXPECT_EQ(CommandKey, 0);
  MainWindowProc(plat::Message{plat::MsgSysKeyDown, plat::VkF10, 0, 0});
  EXPECT_EQ(CommandKey, 0);  // system keys are swallowed
}

TEST(ShellMouse, DoubleClickSetsNoHeldFlag) {
  MouseState = MouseStateRecord{0, 0, 0, 0};
  MainWindowProc(plat::Message{plat::MsgMouseMove, 0, 123, 456});
  EXPECT_EQ(MouseState.x, 123);
  EXPECT_EQ(MouseState.y, 456);
  MainWindowProc(plat::Message{plat::MsgLButtonDown, 0, 0, 0});
  MainWindowProc(plat::Message{plat::MsgLButtonUp, 0, 0, 0});
  MainWindowProc(plat::Message{plat::MsgLButtonDblClk, 0, 0, 0});
  MainWindowProc(plat::Message{plat::MsgRButtonDblClk, 0, 0, 0});
  EXPECT_EQ(MouseState.heldLeft, 0);
  EXPECT_EQ(MouseState.heldRight, 0);
  MainWindowProc(plat::Message{plat::MsgRButtonDown, 0, 0, 0});
  EXPECT_EQ(MouseState.heldRight, 1);
  MainWindowProc(plat::Message{plat::MsgRButtonUp, 0, 0, 0});
  EXPECT_EQ(MouseState.heldRight, 0);
}

}  // namespace
