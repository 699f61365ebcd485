#pragma once
#include <string>

#include "tools/assets/canvas.h"
#include "tools/assets/shapes.h"

// The game's own 5x7 capitals, digits and punctuation, drawn as blocks of scale x scale pixels.
constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;

struct TextStyle {
  int scale = 1;
  int spacing = 1;      // empty columns between letters, in glyph pixels
  Shader fill = solid({1, 1, 1});
  bool outlined = false;  // a dark one-pixel rim keeps letters readable on any backdrop
  Rgb outline = {0.03f, 0.03f, 0.08f};
  float shadow = 0;       // drop-shadow offset in pixels, 0 for none
};

bool glyphPixel(char ch, int col, int row);
int textWidth(const std::string& text, const TextStyle& style);
void drawText(Canvas& c, const std::string& text, int x, int y, const TextStyle& style);
void drawTextCentred(Canvas& c, const std::string& text, int centreX, int y, const TextStyle& style);
