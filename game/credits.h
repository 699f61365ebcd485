// The credit lines of the ending.
#pragma once
#include <cstdint>

constexpr int32_t CreditLineCount = 7;

// The seven lines, top first, as UTF-8; the years follow the build's revision.
const char* CreditLine(int32_t line);

// One line in white on a navy band, 12 px high, top-left at (x, y).
void DrawCreditLine(int32_t x, int32_t y, const char* text);
