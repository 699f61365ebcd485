// The credit lines of the ending.
#pragma once
#include <cstdint>

constexpr int32_t CreditLineCount = 7;

// The seven lines, top first, as UTF-8; the years follow the build's revision.
const char* CreditLine(int32_t line);
// The same for either revision (1: the earlier one), whichever this build is.
const char* RevisionCreditLine(int32_t revision2011, int32_t line);

// One line in white on a navy band, 12 px high, top-left at (x, y).
void DrawCreditLine(int32_t x, int32_t y, const char* text);
// Start-up: renders every line once, so the ending allocates nothing.
void PrepareCreditLines();
