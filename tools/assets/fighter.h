#pragma once
#include "tools/assets/canvas.h"

// The player's fighter, nose up, in a 60x70 design box whose top-left lands at (left, top);
// scale enlarges it (title and closing pictures), squeeze narrows it (banked cells).
void drawFighter(Canvas& c, float left, float top, float scale = 1, float squeeze = 1);
