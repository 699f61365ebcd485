#include "game/bosses.h"

void MoveStage1Boss() {}
void MoveStage2Boss() {}
void DrawStage1Boss() {}
void DrawStage2Boss() {}
void RunStage1BossDefeat() {}
void RunStage2BossDefeat() {}
