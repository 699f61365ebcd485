#include "game/backdrops.h"

void DrawBottomStrip() {}
void DrawStage1MiddleStrip() {}
void DrawStage1TopStrip() {}
void DrawStage2MiddleStrip() {}
void DrawStage2TopStrip() {}
void DrawBaseBackdrop() {}
void UpdateStarField(int32_t, int32_t) {}
