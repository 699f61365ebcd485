/*
 * Holds the game-wide values and their two writers: ResetGameValues restores every start value,
 * and SetGameState switches the state and tells the observer.
 */
#include "game/game_state.h"

int32_t GameState = 0;
int32_t PreviousState = 0;
int32_t StateEntered = 0;

int32_t PauseFlag = 0;
int32_t ContinuePrompt = 0;
int32_t SteeringMode = SteeringKeyboard;
int32_t NoDeathFlag = 0;
int32_t Score = 0;
int32_t HighScore = 0;
int32_t Energy = 0;
float StageClock = 0.0f;

void (*StateChangeHook)(int32_t from, int32_t to) = nullptr;

void ResetGameValues() {
  GameState = 0;
  PreviousState = 0;
  StateEntered = 0;
  PauseFlag = 0;
  ContinuePrompt = 0;
  SteeringMode = SteeringKeyboard;
  NoDeathFlag = 0;
  Score = 0;
  HighScore = 0;
  Energy = 0;
  StageClock = 0.0f;
  StateChangeHook = nullptr;
}

void SetGameState(int32_t state) {
  int32_t from = GameState;
  GameState = state;
  // Zero makes the next frame raise StateEntered, even when the state is unchanged.
  PreviousState = 0;
  if (StateChangeHook) StateChangeHook(from, state);
}
