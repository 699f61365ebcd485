#pragma once
#include "tools/assets/canvas.h"

// The seven 3x10 star sprites at (139 + 3k, 70)-(142 + 3k, 80), k = 0..6, of the status sheet.
void drawStarStreaks(Canvas& c);
