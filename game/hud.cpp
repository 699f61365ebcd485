/*
 * Draws the score, high score and energy as zero-padded digit strings, each digit cut from a
 * sprite sheet by its value and placed relative to the field's left edge.
 */
#include "game/hud.h"

#include <cstdio>

#include "engine/zoDraw.h"
#include "game/game_state.h"
#include "layout/layout.h"
#include "world/sprite_handles.h"

// Characters outside 0-9 would index a cell left of the sheet.
static int32_t DigitOf(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

void DrawLargeDigits(int32_t x, int32_t y, const char* text, int32_t count) {
  for (int32_t k = 0; k < count && text[k] != '\0'; k++) {
    const int32_t d = DigitOf(text[k]);
    if (d < 0) continue;
    // Cells are 20 px wide: digit 7 is cut from x 140 to 160.
    zoDraw::DrawObject(x + 20 * k, y, SprSuji09_2, 20 * d, 0, 20 * d + 20, 25);
  }
}

void DrawSmallDigits(int32_t x, int32_t y, const char* text, int32_t count) {
  for (int32_t k = 0; k < count && text[k] != '\0'; k++) {
    const int32_t d = DigitOf(text[k]);
    if (d < 0) continue;
    // Cells are 7 px wide from x 8 in row 70: digit 3 is x 29 to 36.
    zoDraw::DrawObject(x + 10 * k, y, SprMymy, 7 * d + 8, 70, 7 * d + 15, 80);
  }
}

void DrawHudNumbers() {
  const int32_t dx = Layout.FieldLeft - 140;
  char text[32];

  // Nine digits from x 120: the first lies left of the field and is clipped.
  snprintf(text, sizeof text, "%09d", Score);
  DrawLargeDigits(120 + dx, 0, text, 9);

  snprintf(text, sizeof text, "%09d", HighScore);
  DrawSmallDigits(300 + dx, 6, text, 9);

  // A negative energy draws no digits.
  if (Energy >= 0) {
    snprintf(text, sizeof text, "%03d", Energy);
    DrawSmallDigits(420 + dx, 6, text, 3);
  }

  zoDraw::DrawObject(395 + dx, 6, SprMymy, 200, 70, 224, 80);
}
