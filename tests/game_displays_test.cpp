// The score display, the ranking board and the continue prompt, read back from
// the screen: every cell of the digit sheets has a colour of its own.
#include <gtest/gtest.h>

#include <string>

#include "engine/zoDraw.h"
#include "game/continue_prompt.h"
#include "game/game_state.h"
#include "game/hud.h"
#include "game/ranking.h"
#include "layout/layout.h"
#include "tests/game_fixture.h"
#include "world/tables_park.h"
#include "world/tables_ship.h"
#include "world/tables_weapons.h"

namespace {

using game_test::GameTest;
using game_test::Near;
using game_test::PixelAt;
using game_test::ReadLargeDigits;
using game_test::ReadSmallDigits;

class GameDisplays : public GameTest {};

// The displays keep their heights; only the ranking board moves down, by half
// the extra height.
int Dx() { return Layout.FieldLeft - 140; }
// Integer division, so an odd extra height drops its half pixel: an ExtraHeight of 25 moves the
// board down 12.
int BoardDy() { return Layout.ExtraHeight / 2; }

// Each expected string has one character per digit place, and a dot marks a place where nothing is
// drawn.
struct HudCase {
  int32_t score, highScore, energy;
  const char* scoreShown;  // the nine large places from x 120; the first is off the field
  const char* highShown;   // nine small places from x 300
  const char* energyShown; // three small places from x 420
};

TEST_F(GameDisplays, ScoreDisplayDigits) {
  // Worked cases: 999999999 loses its first digit to the place off the field and reads
  // ".99999999"; an energy of 1000 shows only "100" in its three places; an energy of -9 leaves
  // all three places empty.
  const HudCase cases[] = {
      {1234, 500, 999, ".00001234", "000000500", "999"},
      {999999999, 999999999, 0, ".99999999", "999999999", "000"},
      {0, 500, -9, ".00000000", "000000500", "..."},
      {0, 500, 7, ".00000000", "000000500", "007"},
      // A minus sign has no cell: its place stays empty.
      {-5, -5, 1000, ".00000005", ".00000005", "100"},
      {-2147483647 - 1, 500, 42, ".21474836", "000000500", "042"},
  };
  for (const HudCase& c : cases) {
    // Names the three inputs in any failure, since every case checks the same places.
    SCOPED_TRACE(std::to_string(c.score) + " " + std::to_string(c.highScore) + " " +
                 std::to_string(c.energy));
    Score = c.score;
    HighScore = c.highScore;
    Energy = c.energy;
    // Clearing first keeps the previous case's digits from being read back as this case's.
    zoDraw::ClearBackBuffer();
    DrawHudNumbers();
    EXPECT_EQ(ReadLargeDigits(120 + Dx(), 0, 9), c.scoreShown);
    EXPECT_EQ(ReadSmallDigits(300 + Dx(), 6, 9), c.highShown);
    EXPECT_EQ(ReadSmallDigits(420 + Dx(), 6, 3), c.energyShown);
    // The energy label is expected in every case, whatever the three values are.
    EXPECT_TRUE(Near(PixelAt(395 + Dx(), 6), game_test::EnergyLabelColor));
    EXPECT_TRUE(Near(PixelAt(418 + Dx(), 15), game_test::EnergyLabelColor));
  }
}

// Nothing is assigned here, so the expected 500, 0 and 999 are the values the fixture's setup
// leaves in HighScore, Score and Energy.
TEST_F(GameDisplays, FirstGameShowsTheStartHighScore) {
  zoDraw::ClearBackBuffer();
  DrawHudNumbers();
  EXPECT_EQ(ReadSmallDigits(300 + Dx(), 6, 9), "000000500");
  EXPECT_EQ(ReadLargeDigits(120 + Dx(), 0, 9), ".00000000");
  EXPECT_EQ(ReadSmallDigits(420 + Dx(), 6, 3), "999");
}

struct RankingCase {
  int32_t highScore, score;
  // The seven entries expected from place 1 down to place 7.
  int32_t shown[7];
};

// Zero-pads to nine digits to match the nine places read, so 50000 becomes "000050000".
std::string Padded(int32_t value) {
  char text[32];
  snprintf(text, sizeof text, "%09d", value);
  return text;
}

TEST_F(GameDisplays, RankingBoardReplacesTheFirstEntryReached) {
  // The high score goes into the first entry, from the top, that it is at least. So 999999 is
  // below 1000000 but reaches 700000 and becomes place 6, while 49999 reaches no entry and the
  // board stays as it is. A value equal to an entry leaves that row looking unchanged.
  const RankingCase cases[] = {
      {500, 0, {100000000, 70000000, 30000000, 20000000, 1000000, 700000, 50000}},
      {49999, 49999, {100000000, 70000000, 30000000, 20000000, 1000000, 700000, 50000}},
      {50000, 0, {100000000, 70000000, 30000000, 20000000, 1000000, 700000, 50000}},
      {700000, 0, {100000000, 70000000, 30000000, 20000000, 1000000, 700000, 50000}},
      {999999, 0, {100000000, 70000000, 30000000, 20000000, 1000000, 999999, 50000}},
      {1000000, 0, {100000000, 70000000, 30000000, 20000000, 1000000, 700000, 50000}},
      {25000000, 0, {100000000, 70000000, 30000000, 25000000, 1000000, 700000, 50000}},
      {100000000, 0, {100000000, 70000000, 30000000, 20000000, 1000000, 700000, 50000}},
      {150000000, 0, {150000000, 70000000, 30000000, 20000000, 1000000, 700000, 50000}},
      {999999999, 0, {999999999, 70000000, 30000000, 20000000, 1000000, 700000, 50000}},
      // A score that reaches an entry writes the high score there, not itself.
      {500, 60000, {100000000, 70000000, 30000000, 20000000, 1000000, 700000, 500}},
  };
  for (const RankingCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.highScore) + " " + std::to_string(c.score));
    HighScore = c.highScore;
    Score = c.score;
    zoDraw::ClearBackBuffer();
    DrawRanking();
    // The board's frame colour is read at its top left, moved down with the rest of the board.
    EXPECT_TRUE(Near(PixelAt(150 + Dx(), 45 + BoardDy()), game_test::BoardColor));
    for (int32_t place = 1; place <= 7; place++) {
      // Rows are 40 pixels apart, so place 1 sits at y 165 and place 7 at y 405, each plus
      // BoardDy.
      const int32_t y = 125 + 40 * place + BoardDy();
      EXPECT_EQ(ReadLargeDigits(150 + Dx(), y, 1), std::to_string(place));
      EXPECT_EQ(ReadLargeDigits(230 + Dx(), y, 9), Padded(c.shown[place - 1])) << "place " << place;
    }
  }
}

// If the 150000000 from the first call stayed on the board, place 1 would still show it. The
// second call must show 100000000 again.
TEST_F(GameDisplays, RankingIsRebuiltOnEveryCall) {
  HighScore = 150000000;
  DrawRanking();
  HighScore = 500;
  zoDraw::ClearBackBuffer();
  DrawRanking();
  EXPECT_EQ(ReadLargeDigits(230 + Dx(), 165 + BoardDy(), 9), "100000000");
}

TEST_F(GameDisplays, ContinuePromptComesWhenEnergyIsUsedUp) {
  const struct {
    int32_t energy;
    int32_t promptBefore;
    bool raises;
  } cases[] = {{1, 0, false}, {0, 0, true}, {-9, 0, true}, {0, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.energy) + " " + std::to_string(c.promptBefore));
    Energy = c.energy;
    ContinuePrompt = c.promptBefore;
    PauseFlag = 0;
    ShipAlive = 1;
    Ship.vx = 160.0f;
    Ship.vy = -160.0f;
    // Every shot starts active away from its reset place, so the ones the prompt clears can be
    // seen.
    for (ShotRecord& s : MainShots) s = ShotRecord{200, 300, 0, 10, 1};
    zoDraw::ClearBackBuffer();

    ShowContinuePrompt();

    EXPECT_EQ(Near(PixelAt(225 + Dx(), 195), game_test::PromptColor), c.raises);
    EXPECT_EQ(Near(PixelAt(419 + Dx(), 289), game_test::PromptColor), c.raises);
    // Raising the prompt sets the flag to 1; otherwise the flag keeps whatever value it had
    // before.
    EXPECT_EQ(ContinuePrompt, c.raises ? 1 : c.promptBefore);
    EXPECT_EQ(PauseFlag, c.raises ? 1 : 0);
    EXPECT_EQ(ShipAlive, c.raises ? 0 : 1);
    EXPECT_EQ(Ship.vx, c.raises ? 0.0f : 160.0f);
    EXPECT_EQ(Ship.vy, c.raises ? 0.0f : -160.0f);
    for (int32_t i = 0; i < MainShotCount; i++) {
      // Only the first 39 shots are expected to be reset to (-500, 500); the rest keep their place
      // and stay active.
      const bool cleared = c.raises && i < 39;
      EXPECT_EQ(MainShots[i].active, cleared ? 0 : 1) << i;
      EXPECT_EQ(MainShots[i].x, cleared ? -500 : 200) << i;
      EXPECT_EQ(MainShots[i].y, cleared ? 500 : 300) << i;
    }
  }
}

}  // namespace
