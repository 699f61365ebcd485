// Game-wide values shared by the states, the stages and the displays.
#pragma once
#include <cstdint>

enum : int32_t { SteeringKeyboard = 0, SteeringMouse = 1 };

extern int32_t PauseFlag;       // 1: the stage is frozen (S, or the continue prompt)
extern int32_t ContinuePrompt;  // 1 while the continue picture is up
extern int32_t SteeringMode;    // SteeringKeyboard / SteeringMouse
extern int32_t NoDeathFlag;     // 1: hits never kill (chosen on the title)
extern int32_t Score;           // capped at 999999999
extern int32_t HighScore;       // best score of the run, 500 at start-up
extern int32_t Energy;          // 999 at a new game, 111 after a continue
extern float StageClock;        // the stage and ending timetables' clock
