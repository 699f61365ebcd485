// The scrolling backdrop strips, the ground-base picture and the star field.
#pragma once
#include <cstdint>

void DrawBottomStrip();
void DrawStage1MiddleStrip();
void DrawStage1TopStrip();
void DrawStage2MiddleStrip();
void DrawStage2TopStrip();
void DrawBaseBackdrop();
// Draws and moves the stars; a respawned star falls at base + rand() % spread px/s.
void UpdateStarField(int32_t spread, int32_t base);
