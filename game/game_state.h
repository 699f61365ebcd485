// Game-wide values shared by the states, the stages and the displays.
#pragma once
#include <cstdint>

enum : int32_t { StateTitle = 1, StateStage1 = 2, StateStage2 = 3, StateEnding = 4 };
enum : int32_t { SteeringKeyboard = 0, SteeringMouse = 1 };

extern int32_t GameState;
extern int32_t PreviousState;  // 0 right after a change: the state sets itself up
extern int32_t StateEntered;   // 1 on a state's first frame

extern int32_t PauseFlag;       // 1: the stage is frozen (S, or the continue prompt)
extern int32_t ContinuePrompt;  // 1 while the continue picture is up
extern int32_t SteeringMode;    // SteeringKeyboard / SteeringMouse
extern int32_t NoDeathFlag;     // 1: hits never kill (chosen on the title)
extern int32_t Score;           // capped at 999999999
extern int32_t HighScore;       // best score of the run, 500 at start-up
extern int32_t Energy;          // 999 at a new game, 111 after a continue
extern float StageClock;        // the stage and ending timetables' clock

// Stores a new state; its frame function sees StateEntered on its first frame.
void SetGameState(int32_t state);
// Observer for the headless runner's trace; null in the game.
extern void (*StateChangeHook)(int32_t from, int32_t to);

// Every value above back to its start value, the observer gone (for runs of
// the game one after another in one process).
void ResetGameValues();
