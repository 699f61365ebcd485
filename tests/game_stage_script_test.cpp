// The stage mechanism: the boss phase with its attack band, counter and
// time-out, the attack windows, the continue key and the end-of-play check;
// and the two stages' timetables read as data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/zoSound.h"
#include "engine/zoSystem.h"
#include "game/game_state.h"
#include "game/resets.h"
#include "game/shell.h"
#include "game/stage_script.h"
#include "game/states.h"
#include "layout/layout.h"
#include "patterns/groups.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_display.h"
#include "platform/plat_window.h"
#include "tests/game_fixture.h"
#include "world/tables_powerup.h"
#include "world/tables_ship.h"
#include "world/tables_units.h"

namespace {

// Names appended by the recording callbacks below, in call order. Each case clears it first, and
// Joined turns it into the string the cases expect.
std::vector<std::string> Calls;
// The boss record TestScript points at, so RunBossPhase reads and writes this one instead of a
// stage's boss. The boss-phase test gives it a fresh record for each case, so no counter or clock
// carries over.
BossRecord TestBoss;

// Each callback only records its name, so the joined list shows which callbacks ran and in which
// order.
void MoveBoss() { Calls.push_back("move"); }
void DrawBoss() { Calls.push_back("draw"); }
void Defeat() { Calls.push_back("defeat"); }
void CallA() { Calls.push_back("A"); }
void CallB() { Calls.push_back("B"); }
void CallC() { Calls.push_back("C"); }

// Three windows that meet at their bounds. At c = 5 the first and third are both open, giving "A
// A". At c = 10 all three are open, giving "A B C A" in the rows' order.
const AttackWindow TestAttacks[] = {
    {1, 10, {CallA}},
    {10, 20, {CallB, CallC}},
    {5, 10, {CallA}},
};

// Stage 1's constants with recording callbacks and windows of our own.
StageScript TestScript() {
  // The copy keeps Stage 1's numbers, which the boss-phase cases below depend on: the phase
  // opening after clock 1460, the band top of 1010, the cycle of 4300 and the time-out at 10000.
  StageScript s = Stage1Script;
  s.boss = &TestBoss;
  s.moveBoss = MoveBoss;
  s.drawBoss = DrawBoss;
  s.runDefeat = Defeat;
  s.attacks = TestAttacks;
  // Set to the length of TestAttacks, since the count bounds how many entries of attacks are read.
  s.attackCount = 3;
  return s;
}

// Joins with single spaces and no leading space, so a frame with no calls gives the empty string.
std::string Joined() {
  std::string out;
  for (const std::string& c : Calls) out += (out.empty() ? "" : " ") + c;
  return out;
}

// Traces of the cases: c = 0 opens nothing, c = 1 opens the first window at its lower bound, c =
// 20 still opens the second at its upper bound, and c = 21 opens none.
TEST(StageScript, AttackWindowsIncludeBothBoundsAndRunInOrder) {
  const StageScript s = TestScript();
  const struct {
    int32_t c;
    const char* calls;
  } cases[] = {
      {0, ""}, {1, "A"}, {4, "A"}, {5, "A A"}, {10, "A B C A"}, {11, "B C"}, {20, "B C"}, {21, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.c);
    Calls.clear();
    RunAttackWindows(s, c.c);
    EXPECT_EQ(Joined(), c.calls);
  }
}

// Each case sets the clock, energy and counter, runs one frame, then checks the calls, the counter
// and the energy. The phase needs the clock strictly above 1460, and attacks need 0 < energy <
// 1010. The counter is incremented before the windows see it. From clock 10000 on, the energy is
// set to 0 and the defeat runs in the same frame.
TEST(StageScript, BossPhaseBandCounterAndTimeOut) {
  const StageScript s = TestScript();
  const struct {
    float clock;
    float energy;
    int32_t counterBefore;
    const char* calls;
    int32_t counterAfter;
    float energyAfter;
  } cases[] = {
      {1460.0f, 900.0f, 0, "", 0, 900.0f},                // the phase opens after 1460
      {1460.5f, 1020.0f, 0, "move draw", 0, 1020.0f},     // not hit yet: no attack
      {1460.5f, 1010.0f, 0, "move draw", 0, 1010.0f},     // the band's top is excluded
      {1460.5f, 1009.5f, 0, "move draw A", 1, 1009.5f},   // counter tested after its increment
      {2000.0f, 0.5f, 9, "move draw A B C A", 10, 0.5f},  // c = 10 opens three windows
      {2000.0f, 0.0f, 9, "move draw", 9, 0.0f},           // a destroyed boss stops attacking
      {2000.0f, 500.0f, 4299, "move draw", 0, 500.0f},    // 4300 seen once, then back to 0
      {9999.5f, 500.0f, 0, "move draw A", 1, 500.0f},
      {10000.0f, 500.0f, 0, "move draw A defeat", 1, 0.0f},  // the time-out
      {10099.5f, 0.0f, 0, "move draw defeat", 0, 0.0f},
      // Past the phase only a stall gets here: the time-out still ends the stage.
      {10100.0f, 500.0f, 0, "move draw A defeat", 1, 0.0f},
      {250000.0f, 0.0f, 0, "move draw defeat", 0, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.clock) + " " + std::to_string(c.energy));
    Calls.clear();
    StageClock = c.clock;
    TestBoss = BossRecord{};
    TestBoss.energy = c.energy;
    TestBoss.AttackCounter = c.counterBefore;
    RunBossPhase(s);
    EXPECT_EQ(Joined(), c.calls);
    EXPECT_EQ(TestBoss.AttackCounter, c.counterAfter);
    EXPECT_EQ(TestBoss.energy, c.energyAfter);
  }
}

// Starting at 4298, the first frame counts to 4299. The second reaches 4300, runs its windows at
// that value and resets to 0. The third counts to 1.
TEST(StageScript, CounterRunsToTheCycleThenStartsAgainAtOne) {
  const StageScript s = TestScript();
  StageClock = 2000.0f;
  TestBoss = BossRecord{};
  TestBoss.energy = 500.0f;
  TestBoss.AttackCounter = 4298;
  std::vector<int32_t> seen;
  for (int i = 0; i < 3; i++) {
    RunBossPhase(s);
    seen.push_back(TestBoss.AttackCounter);
  }
  // 4299, then 4300 (reset to 0 after its windows), then 1.
  EXPECT_EQ(seen, (std::vector<int32_t>{4299, 0, 1}));
}

// How often a call is made at counter value c by a stage's attack windows.
int32_t CallsAt(const StageScript& s, int32_t c, void (*call)()) {
  int32_t n = 0;
  for (int32_t w = 0; w < s.attackCount; w++) {
    const AttackWindow& window = s.attacks[w];
    if (c < window.from || c > window.to) continue;
    // Adds 1 for each entry equal to call. Empty entries are null, and no function pointer
    // compares equal to null.
    for (void (*f)() : window.calls) n += f == call;
  }
  return n;
}

// Windows open at counter value c, numbered from 1 in the timetable's order.
std::vector<int32_t> OpenWindows(const StageScript& s, int32_t c) {
  // Numbered from 1 so the expectations line up with the "window N" numbering the timetable tests
  // print.
  std::vector<int32_t> open;
  for (int32_t w = 0; w < s.attackCount; w++) {
    if (c >= s.attacks[w].from && c <= s.attacks[w].to) open.push_back(w + 1);
  }
  return open;
}

// Each list holds every window whose inclusive bounds contain c. At 200, stage 1's windows 1
// (1..200), 7 (1..3000), 11 (170..200) and 12 (200..300) are open together.
TEST(StageTimetables, SharedBoundariesOpenTheirWindowsTogether) {
  EXPECT_EQ(OpenWindows(Stage1Script, 200), (std::vector<int32_t>{1, 7, 11, 12}));
  EXPECT_EQ(OpenWindows(Stage1Script, 600), (std::vector<int32_t>{2, 7, 15, 16, 17}));
  EXPECT_EQ(OpenWindows(Stage1Script, 4300), (std::vector<int32_t>{8, 9}));
  EXPECT_EQ(OpenWindows(Stage2Script, 500), (std::vector<int32_t>{3, 5, 6, 7, 8}));
  EXPECT_EQ(OpenWindows(Stage2Script, 2300), (std::vector<int32_t>{18}));
  // At c = 1, stage 2 has only window 19 (1..30) open; it is listed last in the table even though
  // its range comes first.
  EXPECT_EQ(OpenWindows(Stage2Script, 1), (std::vector<int32_t>{19}));
  // A schedule called from two windows steps twice in that frame.
  EXPECT_EQ(CallsAt(Stage2Script, 250, FireStage2Group04), 2);
  EXPECT_EQ(CallsAt(Stage2Script, 250, FireStage2Group06), 2);
  // At 700, Group04 is called by window 7 (500..700) and window 12 (700..1000). Group06's windows,
  // 200..400 and 750..1100, are both closed.
  EXPECT_EQ(CallsAt(Stage2Script, 700, FireStage2Group04), 2);
  EXPECT_EQ(CallsAt(Stage2Script, 700, FireStage2Group06), 0);
  // At 251 only window 2 (250..400) is open, so Group04 runs once.
  EXPECT_EQ(CallsAt(Stage2Script, 251, FireStage2Group04), 1);
  EXPECT_EQ(CallsAt(Stage1Script, 600, FireStage1Group02), 1);
}

TEST(StageTimetables, ScriptsHoldTheirStagesConstants) {
  // clockRate is the number of clock units added per second of FrameDelta. A 0.05 s frame adds 1.0
  // in stage 1 and 0.9 in stage 2.
  EXPECT_EQ(Stage1Script.clockRate, 20.0f);
  EXPECT_EQ(Stage2Script.clockRate, 18.0f);
  EXPECT_EQ(Stage1Script.unitCount, 15);
  EXPECT_EQ(Stage2Script.unitCount, 17);
  EXPECT_EQ(Stage1Script.spawnCount, 17);
  EXPECT_EQ(Stage2Script.spawnCount, 14);
  EXPECT_EQ(Stage1Script.attackCount, 21);
  EXPECT_EQ(Stage2Script.attackCount, 19);
  // No unit is spawned after clock 400 in stage 2; its power-ups end at 1050.
  for (int32_t i = 0; i < Stage2Script.spawnCount; i++) EXPECT_LE(Stage2Script.spawns[i].to, 400.0f);
  EXPECT_EQ(Stage2Script.powerUps[Stage2Script.powerUpCount - 1].to, 1050.0f);
}

class StageFrames : public game_test::NewGameTest {};

// A continue happens only when the prompt and the pause are both set and the key is 'Y'. It
// restores energy 111, score 0 and a live ship in recovery, and it clears the pause and the
// prompt.
TEST_F(StageFrames, ContinueKeyOnlyUnderThePrompt) {
  const struct {
    int32_t prompt, pause, key;
    bool continues;
  } cases[] = {
      {1, 1, 'Y', true}, {1, 1, 'N', false}, {0, 1, 'Y', false}, {1, 0, 'Y', false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.prompt) + std::to_string(c.pause) + std::to_string(c.key));
    ContinuePrompt = c.prompt;
    PauseFlag = c.pause;
    CommandKey = c.key;
    // Each case starts from a lost ship with energy -3, so the restored values stand apart from
    // the starting ones.
    Energy = -3;
    Score = 4321;
    ShipAlive = 0;
    ShipRecovering = 0;
    RunContinueCheck();
    EXPECT_EQ(Energy, c.continues ? 111 : -3);
    EXPECT_EQ(Score, c.continues ? 0 : 4321);
    EXPECT_EQ(ShipAlive, c.continues ? 1 : 0);
    EXPECT_EQ(ShipRecovering, c.continues ? 1 : 0);
    EXPECT_EQ(PauseFlag, c.continues ? 0 : c.pause);
    EXPECT_EQ(ContinuePrompt, c.continues ? 0 : c.prompt);
    EXPECT_EQ(CommandKey, c.key);  // the key stays until its key-up
  }
}

// Both stage runners are called with the pause set. Neither advances the clock, presents a frame
// or starts the music.
TEST_F(StageFrames, APausedFrameOnlyWatchesForTheContinueKey) {
  SetGameState(StateStage1);
  PreviousState = StateStage1;
  StateEntered = 0;
  PauseFlag = 1;
  FrameDelta = 0.5f;
  StageClock = 300.0f;
  // Frames presented before the two runs, to show that none were added by them.
  const int32_t presented = plat::headless::PresentedFrames();
  RunStage1();
  RunStage2();
  EXPECT_EQ(StageClock, 300.0f);
  EXPECT_EQ(plat::headless::PresentedFrames(), presented);
  EXPECT_EQ(MusicCounter, 0);
}

// On the stage's first frame (StateEntered 1), the pause left over from the title is cleared, the
// tune is started and the clock advances at once: 0.05 s × 20 = 1.0.
TEST_F(StageFrames, FirstStage1FrameClearsThePauseAndStartsTheMusic) {
  SetGameState(StateStage1);
  PreviousState = StateStage1;
  StateEntered = 1;
  PauseFlag = 1;  // S pressed on the title
  FrameDelta = 0.05f;
  RunStage1();
  EXPECT_EQ(PauseFlag, 0);
  EXPECT_EQ(MusicCounter, 1);
  EXPECT_EQ(StageClock, 1.0f);
  bool played = false;
  // Searches the headless audio log for a command that names the stage-1 tune file.
  for (const auto& m : plat::headless::MusicCommands()) {
    played = played || m.command.find("QTMU1.MID") != std::string::npos;
  }
  EXPECT_TRUE(played);
}

// Unlike stage 1, stage 2's first frame keeps the pause, so the clock stays at 0. The next
// unpaused frame adds 0.5 s × 18 = 9.
TEST_F(StageFrames, Stage2KeepsAPauseOnItsFirstFrameAndAddsEighteenASecond) {
  SetGameState(StateStage2);
  PreviousState = StateStage2;
  StateEntered = 1;
  PauseFlag = 1;
  FrameDelta = 0.5f;
  RunStage2();
  EXPECT_EQ(StageClock, 0.0f);
  PauseFlag = 0;
  RunStage2();
  EXPECT_EQ(StageClock, 9.0f);
  EXPECT_EQ(MusicCounter, 0);  // the stage-1 tune plays on
}

// Without SetWait(1, 0) the check leaves the state alone. After it, the game returns to the title
// with PreviousState 0.
TEST_F(StageFrames, PlayEndsOnlyOnceWaitOneIsOver) {
  SetGameState(StateStage1);
  CheckPlayEnd();
  EXPECT_EQ(GameState, StateStage1);
  zoSystem::SetWait(1, 0);
  CheckPlayEnd();
  EXPECT_EQ(GameState, StateTitle);
  EXPECT_EQ(PreviousState, 0);
}

// Spawn rows are open only strictly inside their bounds. Slot 9 at exactly 120 is not spawned, but
// at 120.5 it enters at y = -80. Power-up windows include both bounds: 500 and 550 spawn, while
// 499.5 and 550.5 do not. Stage 2's tall units enter higher: slot 15 at -300 and slot 20 at -440.
TEST_F(StageFrames, UnitSpawnWindowsExcludeTheirBoundsPowerUpWindowsIncludeThem) {
  const struct {
    const StageScript* stage;
    float clock;
    int32_t slot;
    bool spawned;
    float entryY;
  } units[] = {
      {&Stage1Script, 120.0f, 9, false, 0.0f},   {&Stage1Script, 120.5f, 9, true, -80.0f},
      {&Stage1Script, 699.5f, 10, true, -80.0f}, {&Stage1Script, 700.0f, 10, false, 0.0f},
      {&Stage1Script, 250.0f, 0, false, 0.0f},   {&Stage1Script, 1200.5f, 9, true, -80.0f},
      {&Stage2Script, 80.0f, 5, false, 0.0f},    {&Stage2Script, 80.5f, 5, true, -80.0f},
      {&Stage2Script, 180.5f, 15, true, -300.0f}, {&Stage2Script, 340.5f, 20, true, -440.0f},
      {&Stage2Script, 400.0f, 0, false, 0.0f},
  };
  for (const auto& c : units) {
    SCOPED_TRACE(std::to_string(c.clock) + " slot " + std::to_string(c.slot));
    // Clears the units between cases, so each active flag comes from this case's spawn step alone.
    ResetPlayerTables();
    StageClock = c.clock;
    RunUnitSpawns(*c.stage);
    EXPECT_EQ(FormationUnit[c.slot].active, c.spawned ? 1 : 0);
    if (c.spawned) {
      EXPECT_EQ(FormationUnit[c.slot].y, c.entryY);
    }
  }

  const struct {
    const StageScript* stage;
    float clock;
    bool spawned;
  } items[] = {
      {&Stage1Script, 499.5f, false}, {&Stage1Script, 500.0f, true}, {&Stage1Script, 550.0f, true},
      {&Stage1Script, 550.5f, false}, {&Stage1Script, 1000.0f, true}, {&Stage2Script, 300.0f, true},
      {&Stage2Script, 1050.0f, true}, {&Stage2Script, 1050.5f, false},
  };
  FrameDelta = 0.0f;
  for (const auto& c : items) {
    SCOPED_TRACE(c.clock);
    ResetPlayerTables();
    StageClock = c.clock;
    RunPowerUp(*c.stage);
    EXPECT_EQ(PowerUpItem.active, c.spawned ? 1 : 0);
  }
}

// The arrow key held through stage frames: one key-down message, taken as the
// main loop takes it.
void HoldRight() {
  // Key 39 goes down once and no key-up follows, so it stays held for the rest of the test.
  // Peeking the message and handing it to MainWindowProc routes it the way the main loop would.
  plat::PostMessage(plat::Message{plat::MsgKeyDown, 39, 0, 0});
  plat::Message m;
  ASSERT_TRUE(plat::PeekMessage(&m));
  MainWindowProc(m);
}

// At 0.25 s a frame, stage 1 adds 5 clock units, so 29 frames reach 145 with the ship unmoved. The
// 30th frame reaches 150, where the key is read, and only the 31st moves the ship. Stage 2 moves
// the ship within two frames of its start.
TEST_F(StageFrames, Stage1ShipIsFrozenUntilClock150Stage2ShipFromTheStart) {
  HoldRight();
  const float startX = Ship.x;
  SetGameState(StateStage1);
  PreviousState = StateStage1;
  StateEntered = 0;
  FrameDelta = 0.25f;  // 5 clock units a frame
  for (int32_t frame = 0; frame < 29; frame++) RunStage1();
  EXPECT_EQ(StageClock, 145.0f);
  EXPECT_EQ(Ship.x, startX);
  RunStage1();  // clock 150: MoveShip reads the key (pressed), the next frame moves
  RunStage1();
  EXPECT_GT(Ship.x, startX);

  // Fresh tables, so stage 2 starts from the reset ship position, which is read into x before its
  // frames run.
  ResetPlayerTables();
  ResetEnemyTables();
  const float x = Ship.x;
  SetGameState(StateStage2);
  PreviousState = StateStage2;
  RunStage2();
  RunStage2();
  EXPECT_GT(Ship.x, x);
}

}  // namespace
