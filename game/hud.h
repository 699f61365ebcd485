// The score display of the stage frames and the ending, and the digit strips
// it shares with the ranking board.
#pragma once
#include <cstdint>

// Score, high score and energy across the top of the field.
void DrawHudNumbers();

// The first `count` characters of `text` as 20x25 digits, 20 px apart. A
// character that is not 0-9 (a minus sign) leaves its place empty.
void DrawLargeDigits(int32_t x, int32_t y, const char* text, int32_t count);
// The same with the 7x10 digits, 10 px apart.
void DrawSmallDigits(int32_t x, int32_t y, const char* text, int32_t count);
