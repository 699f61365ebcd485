// The ending: its scenes on the clock, its music, and the two ways back to the title.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/zoDraw.h"
#include "engine/zoSound.h"
#include "engine/zoSystem.h"
#include "game/credits.h"
#include "game/game_state.h"
#include "game/shell.h"
#include "game/states.h"
#include "layout/layout.h"
#include "platform/headless/headless.h"
#include "platform/plat_text.h"
#include "tests/game_fixture.h"
#include "world/tables_ship.h"

namespace {

using game_test::GameTest;
using game_test::Near;
using game_test::PixelAt;

// Lines the headless platform reports during a test; SetUp empties it and routes the event sink
// here, and TearDown unhooks the sink, so each test counts only its own events.
std::vector<std::string> Events;

class GameEnding : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Events.clear();
    plat::headless::SetEventSink([](const std::string& line) { Events.push_back(line); });
    SetGameState(StateEnding);
    PreviousState = StateEnding;
    // With StateEntered 0, RunEnding skips its first-frame work (the clock and music restart)
    // unless a test sets it.
    StateEntered = 0;
    // A nonzero count keeps RunEnding from starting the track; at 0 the next frame counts to 1 and
    // plays QTMU8.MID, as the first-frame test shows.
    MusicCounter = 5;  // already playing
    CommandKey = 0;
  }
  void TearDown() override {
    plat::headless::SetEventSink(nullptr);
    GameTest::TearDown();
  }
  // A line counts once however often it contains the part.
  static int32_t Count(const std::string& part) {
    int32_t n = 0;
    for (const std::string& e : Events) n += e.find(part) != std::string::npos ? 1 : 0;
    return n;
  }
};

// Stars marks the half-unit gaps between scenes, where none of the probed pictures or credit lines
// appear.
enum Scene { Stars, Flight, Ranking, Credits, Picture1, Picture2 };

TEST_F(GameEnding, ScenesFollowTheClock) {
  const struct {
    float clock;
    Scene scene;
  } cases[] = {
      {0.0f, Flight},      {300.0f, Flight},     {300.5f, Stars},    {301.0f, Ranking},
      {500.0f, Ranking},   {500.5f, Stars},      {501.0f, Credits},  {700.0f, Credits},
      {700.5f, Stars},     {701.0f, Picture1},   {900.0f, Picture1}, {900.5f, Stars},
      {901.0f, Picture2},  {1100.0f, Picture2},  {1100.5f, Stars},
  };
  FrameDelta = 0.0f;
  // Probe x values are written for a field starting at 140 and shifted by the layout's real field
  // left; lower pictures move down by the extra height, the ranking board by half of it.
  const int dx = Layout.FieldLeft - 140;
  const int dy = Layout.ExtraHeight;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clock);
    StageClock = c.clock;
    Events.clear();
    RunEnding();
    EXPECT_EQ(GameState, StateEnding);
    EXPECT_EQ(StageClock, c.clock);
    // Each probe must match in its own scene and fail in every other, so a scene drawn at the
    // wrong time fails too.
    EXPECT_EQ(Near(PixelAt(175 + dx, 105), game_test::BannerColor), c.scene == Flight);
    EXPECT_EQ(game_test::ReadSmallDigits(300 + dx, 6, 9) == "000000500", c.scene == Flight);
    EXPECT_EQ(Near(PixelAt(150 + dx, 45 + dy / 2), game_test::BoardColor), c.scene == Ranking);
    // The credits send one text event per line and the other scenes none.
    EXPECT_EQ(Count("event=text"), c.scene == Credits ? CreditLineCount : 0);
    EXPECT_EQ(Near(PixelAt(150 + dx, 470 + dy), game_test::Closing1Color), c.scene == Picture1);
    EXPECT_EQ(Near(PixelAt(150 + dx, 470 + dy), game_test::Closing2Color), c.scene == Picture2);
  }
}

TEST_F(GameEnding, CreditLinesStackDownFromTheirCorner) {
  FrameDelta = 0.0f;
  StageClock = 600.0f;
  RunEnding();
  std::vector<std::string> texts;
  for (const std::string& e : Events) {
    if (e.find("event=text") != std::string::npos) texts.push_back(e);
  }
  ASSERT_EQ(texts.size(), 7u);
  for (int32_t line = 0; line < 7; line++) {
    const std::string where = "x=" + std::to_string(200 + Layout.FieldLeft - 140) + " y=" + std::to_string(180 + 20 * line) + " ";
    EXPECT_NE(texts[line].find(where), std::string::npos) << texts[line];
  }
  EXPECT_NE(texts[0].find(WindowTitle), std::string::npos);
}

TEST(GameCredits, SevenLinesTheFirstWithTheYearAndTitle) {
  // The earlier revision came out a year before.
  const std::string year = Revision2011 ? "2011 " : "2012 ";
  // rfind(year, 0) == 0 is a starts-with test; the year depends on the build's revision.
  const std::string first = CreditLine(0);
  EXPECT_EQ(first.rfind(year, 0), 0u);
  EXPECT_NE(first.find(WindowTitle), std::string::npos);
  EXPECT_EQ(std::string(CreditLine(5)).rfind(year, 0), 0u);
  for (int32_t line = 0; line < CreditLineCount; line++) EXPECT_GT(std::string(CreditLine(line)).size(), 10u);
  // Indices outside 0..CreditLineCount-1 give an empty string.
  EXPECT_STREQ(CreditLine(-1), "");
  EXPECT_STREQ(CreditLine(CreditLineCount), "");
}

// Room is 300 pixels; a width below Capacity also shows the line did not fill the whole buffer.
TEST(GameCredits, EveryLineFitsThePlayFieldOfTheNarrowLayouts) {
  // A line starts 60 pixels into the 360-pixel play field, which is the whole
  // screen of the 360-wide layouts; it is printed in the gothic face, 12 high.
  constexpr int32_t Room = 360 - 60;
  constexpr int32_t Capacity = 1024;
  static uint8_t coverage[Capacity * 16];
  for (int32_t revision : {0, 1}) {
    for (int32_t line = 0; line < CreditLineCount; line++) {
      const char* text = RevisionCreditLine(revision, line);
      plat::TextMask mask = {coverage, Capacity, 16, 0, 0};
      ASSERT_TRUE(plat::RenderText(plat::TextFaceGothic, 12, 0, text, &mask)) << "no font for: " << text;
      EXPECT_LT(mask.width, Capacity) << text;
      EXPECT_LE(mask.width, Room) << text;
    }
  }
  plat::CloseFonts();
  // Revision 0 is this build's credits; revision 1's first line begins with 2011.
  EXPECT_STREQ(RevisionCreditLine(0, 3), CreditLine(3));
  EXPECT_EQ(std::string(RevisionCreditLine(1, 0)).rfind("2011 ", 0), 0u);
}

TEST_F(GameEnding, FirstFrameRestartsTheClockAndTheMusic) {
  StateEntered = 1;
  StageClock = 900.0f;
  MusicCounter = 0;  // reset by the stage-2 boss's defeat
  FrameDelta = 1.0f / 64.0f;
  RunEnding();
  // The first frame zeroes the 900 and each frame then adds 18 × FrameDelta: 18/64 = 0.28125, then
  // 36/64 = 0.5625; powers of two keep the exact float comparisons valid.
  EXPECT_EQ(StageClock, 0.28125f);
  EXPECT_EQ(MusicCounter, 1);
  EXPECT_EQ(Count("QTMU8.MID"), 1);
  EXPECT_EQ(zoSound::MidiOpen(), 1);

  StateEntered = 0;
  Events.clear();
  RunEnding();
  EXPECT_EQ(StageClock, 0.5625f);
  EXPECT_EQ(MusicCounter, 2);
  EXPECT_EQ(Count("event=music"), 0);
}

TEST_F(GameEnding, MusicCounterWrapsBeforeItOverflows) {
  FrameDelta = 0.0f;
  // One frame takes this count to 0 instead of 100999999, and the next to 1; across both frames
  // the track starts once.
  MusicCounter = 100999998;
  RunEnding();
  EXPECT_EQ(MusicCounter, 0);
  RunEnding();
  EXPECT_EQ(MusicCounter, 1);
  EXPECT_EQ(Count("QTMU8.MID"), 1);
}

TEST_F(GameEnding, ClockRunOutReturnsToTheTitle) {
  zoSound::PlayMidi("MIDI/QTMU8.MID", 1);
  FrameDelta = 1.0f / 64.0f;
  // One frame adds 0.28125, carrying the clock past the last scene's end, so the ending leaves.
  StageClock = 1100.75f;
  Score = 12345;
  RunEnding();
  EXPECT_EQ(GameState, StateTitle);
  EXPECT_EQ(PreviousState, 0);
  EXPECT_EQ(ScreenTransition.length, 60);
  EXPECT_EQ(ScreenTransition.step, 60);
  EXPECT_EQ(Score, 0);
  EXPECT_EQ(Energy, 999);
  EXPECT_EQ(zoSound::MidiOpen(), 1);
}

// Space (32) leaves at once; the key stays set and the music counter goes back to 0.
TEST_F(GameEnding, SpaceLeavesAtOnceAndStaysInCommandKey) {
  zoSound::PlayMidi("MIDI/QTMU8.MID", 1);
  FrameDelta = 0.0f;
  StageClock = 10.0f;
  CommandKey = 32;
  RunEnding();
  EXPECT_EQ(GameState, StateTitle);
  EXPECT_EQ(ScreenTransition.length, 60);
  EXPECT_EQ(ScreenTransition.step, 60);
  EXPECT_EQ(CommandKey, 32);
  EXPECT_EQ(zoSound::MidiOpen(), 1);
  EXPECT_EQ(MusicCounter, 0);

  // Both reasons in one frame: leaving twice ends the same way.
  SetGameState(StateEnding);
  // Space still held and the clock past the end in one frame: the state and transition step come
  // out as for a single reason.
  StageClock = 1101.0f;
  RunEnding();
  EXPECT_EQ(GameState, StateTitle);
  EXPECT_EQ(ScreenTransition.step, 60);
}

TEST_F(GameEnding, OtherKeysDoNotLeave) {
  FrameDelta = 0.0f;
  StageClock = 10.0f;
  // Enter, M, Y and 28 leave the ending running.
  for (int32_t key : {13, int32_t{'M'}, int32_t{'Y'}, 28}) {
    CommandKey = key;
    RunEnding();
    EXPECT_EQ(GameState, StateEnding) << key;
  }
}

}  // namespace
