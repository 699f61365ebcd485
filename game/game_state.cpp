#include "game/game_state.h"

int32_t PauseFlag = 0;
int32_t ContinuePrompt = 0;
int32_t SteeringMode = SteeringKeyboard;
int32_t NoDeathFlag = 0;
int32_t Score = 0;
int32_t HighScore = 0;
int32_t Energy = 0;
float StageClock = 0.0f;
