// Pictures painted by a test, one colour per cell, and read back from the back
// buffer: the screen rectangle a colour covers tells where, and which cell of
// which picture, was drawn.
#pragma once
#include <cstdint>
#include <ostream>
#include <string>

#include "engine/zoDraw.h"
#include "tests/game_fixture.h"
#include "world/sprite_handles.h"

namespace picture_probe {

// Up to 36 cells per family; the families differ in blue. Never black, the
// colour key.
inline uint32_t CellColor(int cell, uint32_t family) {
  const uint32_t r = 0x20u + 40u * static_cast<uint32_t>(cell % 6);
  const uint32_t g = 0x20u + 40u * static_cast<uint32_t>(cell / 6 % 6);
  return r << 16 | g << 8 | family;
}
constexpr uint32_t FamilyA = 0x10;
constexpr uint32_t FamilyB = 0x60;
constexpr uint32_t FamilyC = 0xB0;

// A row of `cells` cells of w x h, cell k painted color(k), loaded into the slot.
template <typename ColorOf>
void PaintSheet(const std::string& dir, const char* file, SpriteHandle slot, int w, int h, int cells,
                ColorOf color) {
  game_test::WriteBmp(dir + file, w * cells, h, [&](int x, int) { return color(x / w); });
  ASSERT_EQ(zoDraw::SwapObject(file, slot, 0), 1) << file;
}

// Right and bottom exclusive; all 0 when the colour is nowhere.
struct Bounds {
  int left, top, right, bottom;
  bool operator==(const Bounds& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

inline std::ostream& operator<<(std::ostream& os, const Bounds& b) {
  return os << "(" << b.left << ", " << b.top << ")-(" << b.right << ", " << b.bottom << ")";
}

inline Bounds BoundsOf(uint32_t color) {
  Bounds b{zoDraw::ScreenWidth, zoDraw::ScreenHeight, 0, 0};
  for (int y = 0; y < zoDraw::ScreenHeight; y++) {
    for (int x = 0; x < zoDraw::ScreenWidth; x++) {
      if (!game_test::Near(game_test::PixelAt(x, y), color)) continue;
      if (x < b.left) b.left = x;
      if (y < b.top) b.top = y;
      if (x + 1 > b.right) b.right = x + 1;
      if (y + 1 > b.bottom) b.bottom = y + 1;
    }
  }
  return b.right == 0 ? Bounds{0, 0, 0, 0} : b;
}

// Nothing at all drawn since the last clear.
inline bool BlankScreen() {
  for (int y = 0; y < zoDraw::ScreenHeight; y++) {
    for (int x = 0; x < zoDraw::ScreenWidth; x++) {
      if (game_test::PixelAt(x, y) != 0) return false;
    }
  }
  return true;
}

inline Bounds Box(int x, int y, int w, int h) { return Bounds{x, y, x + w, y + h}; }
constexpr Bounds Nowhere = {0, 0, 0, 0};

}  // namespace picture_probe
