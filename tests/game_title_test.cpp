// The title frame: its picture, its four keys and the start of a game.
#include <gtest/gtest.h>

#include <string>

#include "engine/zoDraw.h"
#include "engine/zoSystem.h"
#include "game/game_state.h"
#include "game/shell.h"
#include "game/states.h"
#include "layout/layout.h"
#include "tests/game_fixture.h"
#include "world/tables_ship.h"

namespace {

using game_test::GameTest;
using game_test::Near;
using game_test::PixelAt;

// Checks RunTitle, the per-frame step of the title state, entirely through shared globals. Each
// test sets CommandKey, SteeringMode, NoDeathFlag, StateEntered or the game counters, runs one or
// more frames, then reads those globals with GameState and ScreenTransition. The fixture sets
// PreviousState to the title and clears StateEntered, so a test starts on a later title frame
// unless it sets StateEntered itself.
class GameTitle : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    PreviousState = StateTitle;
    StateEntered = 0;
  }
};

TEST_F(GameTitle, KeysTheTitleKnowsAreTakenOthersStay) {
  // Each row gives the key pressed, CommandKey afterwards, and the expected steering, no-death
  // flag and state; taken keys read back 0, so 'X', space (32) and lowercase 'm' stay for another
  // reader, and only Enter (13) leaves the title.
  const struct {
    int32_t key;
    int32_t keyAfter;
    int32_t steering;
    int32_t noDeath;
    int32_t state;
  } cases[] = {
      {'M', 0, SteeringMouse, 0, StateTitle},
      {'K', 0, SteeringKeyboard, 0, StateTitle},
      {'O', 0, SteeringKeyboard, 1, StateTitle},
      {13, 0, SteeringKeyboard, 0, StateStage1},
      {'X', 'X', SteeringKeyboard, 0, StateTitle},
      {32, 32, SteeringKeyboard, 0, StateTitle},
      {'m', 'm', SteeringKeyboard, 0, StateTitle},
      {0, 0, SteeringKeyboard, 0, StateTitle},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // Every row starts from the same title frame, so no earlier row's choice carries into the
    // next.
    SetGameState(StateTitle);
    PreviousState = StateTitle;
    SteeringMode = SteeringKeyboard;
    NoDeathFlag = 0;
    CommandKey = c.key;
    RunTitle();
    EXPECT_EQ(CommandKey, c.keyAfter);
    EXPECT_EQ(SteeringMode, c.steering);
    EXPECT_EQ(NoDeathFlag, c.noDeath);
    EXPECT_EQ(GameState, c.state);
  }
}

TEST_F(GameTitle, EnteringTheTitleForgetsTheLastChoices) {
  SteeringMode = SteeringMouse;
  NoDeathFlag = 1;
  // On the entry frame, mouse steering and the no-death flag fall back to keyboard and 0.
  StateEntered = 1;
  RunTitle();
  EXPECT_EQ(SteeringMode, SteeringKeyboard);
  EXPECT_EQ(NoDeathFlag, 0);

  // A key read on the first frame still counts.
  StateEntered = 1;
  CommandKey = 'M';
  RunTitle();
  EXPECT_EQ(SteeringMode, SteeringMouse);

  // Once entered, the choices hold.
  StateEntered = 0;
  CommandKey = 'O';
  RunTitle();
  // The first frame takes 'O' and clears CommandKey, so the second sees key 0 and changes nothing.
  RunTitle();
  EXPECT_EQ(SteeringMode, SteeringMouse);
  EXPECT_EQ(NoDeathFlag, 1);
}

TEST_F(GameTitle, TitlePictureFillsTheField) {
  RunTitle();
  const int32_t left = Layout.FieldLeft;
  // Moved down by half the extra height, so it stands in the middle.
  const int32_t top = Layout.ExtraHeight / 2;
  EXPECT_TRUE(Near(PixelAt(left, top), game_test::TitleColor));
  // The picture is 360 by 480, so its last pixel is 359, 479 past the top-left.
  EXPECT_TRUE(Near(PixelAt(left + 359, top + 479), game_test::TitleColor));
  if (top > 0) {
    EXPECT_EQ(PixelAt(left + 100, top - 1), 0u);
  }
  // Checked only where there is room between the picture and the screen's edge.
  if (left > 0) {
    EXPECT_EQ(PixelAt(left - 1, 240), 0u);
  }
  if (left + 360 < zoDraw::ScreenWidth) {
    EXPECT_EQ(PixelAt(left + 360, 240), 0u);
  }
}

TEST_F(GameTitle, EnterStartsAFreshGameBehindA26StepTransition) {
  Score = 777;
  Energy = 3;
  StageClock = 99.0f;
  ShipAlive = 0;
  CommandKey = 13;
  RunTitle();
  EXPECT_EQ(GameState, StateStage1);
  EXPECT_EQ(PreviousState, 0);
  EXPECT_EQ(ScreenTransition.type, TransitionJitterRows);
  // The transition starts at its full 26 steps and counts down (direction -1).
  EXPECT_EQ(ScreenTransition.length, 26);
  EXPECT_EQ(ScreenTransition.step, 26);
  EXPECT_EQ(ScreenTransition.direction, -1);
  EXPECT_EQ(Score, 0);
  EXPECT_EQ(Energy, 999);
  EXPECT_EQ(StageClock, 0.0f);
  EXPECT_EQ(ShipAlive, 1);
  EXPECT_EQ(HighScore, 500);
}

// Enter during the 60-step transition back from the ending starts at once.
TEST_F(GameTitle, EnterReplacesARunningTransition) {
  // One title frame moves the step from 60 to 59, so Enter arrives mid-transition.
  zoDraw::StartTransition(60);
  RunTitle();
  ASSERT_EQ(ScreenTransition.step, 59);
  CommandKey = 13;
  RunTitle();
  EXPECT_EQ(GameState, StateStage1);
  EXPECT_EQ(ScreenTransition.length, 26);
  EXPECT_EQ(ScreenTransition.step, 26);
}

}  // namespace
