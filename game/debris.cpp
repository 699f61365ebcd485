#include "game/debris.h"

void EmitStage1BossDebris() {}
void EmitStage2BossDebris() {}
void MoveDebrisStage1() {}
void MoveDebrisStage2() {}
void DrawDebrisStage1() {}
void DrawDebrisStage2() {}
