// What can hurt the player must be easy to see: rules over the generated pictures, cell by cell as the game
// draws them. Bullets are the bright things on the field, each ringed in dark; backdrops and stars stay dim;
// boss-hit debris is small and dull; each half of a beam picture is a whole beam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/assets/picture_book.h"

namespace {

// Pixels of one generated picture, decoded from its bitmap bytes (24-bit, bottom-up).
struct Pixels {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // top-down
  const std::uint8_t* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
  bool lit(int x, int y) const { return at(x, y)[0] | at(x, y)[1] | at(x, y)[2]; }
  double luminance(int x, int y) const { return 0.2126 * at(x, y)[0] + 0.7152 * at(x, y)[1] + 0.0722 * at(x, y)[2]; }
};

Pixels decode(const Picture& p) {
  Pixels px{p.width, p.height, {}};
  const size_t row = (static_cast<size_t>(p.width) * 3 + 3) & ~size_t{3};
  if (p.bmp.size() != 54 + row * p.height) return px;
  px.rgb.resize(static_cast<size_t>(p.width) * p.height * 3);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const std::uint8_t* s = &p.bmp[54 + (p.height - 1 - y) * row + x * 3];
      std::uint8_t* d = &px.rgb[(static_cast<size_t>(y) * p.width + x) * 3];
      d[0] = s[2], d[1] = s[1], d[2] = s[0];
    }
  return px;
}

struct Cell {
  int x, y, w, h;
};

struct CellStats {
  int lit = 0;
  double brightest = 0;
  double brightestOnOutline = 0;  // lit pixels beside a transparent one or on the cell's border
  bool touchesBorder = false;
};

CellStats measure(const Pixels& px, const Cell& c) {
  CellStats s;
  auto keyed = [&](int x, int y) { return x < c.x || y < c.y || x >= c.x + c.w || y >= c.y + c.h || !px.lit(x, y); };
  for (int y = c.y; y < c.y + c.h; ++y)
    for (int x = c.x; x < c.x + c.w; ++x) {
      if (!px.lit(x, y)) continue;
      ++s.lit;
      s.brightest = std::max(s.brightest, px.luminance(x, y));
      if (keyed(x - 1, y) || keyed(x + 1, y) || keyed(x, y - 1) || keyed(x, y + 1))
        s.brightestOnOutline = std::max(s.brightestOnOutline, px.luminance(x, y));
      if (x == c.x || y == c.y || x == c.x + c.w - 1 || y == c.y + c.h - 1) s.touchesBorder = true;
    }
  return s;
}

class AssetVisibility : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    book_ = new PictureBook;
    paintShipAndWeapons(*book_);
    paintUnitsAndExplosions(*book_);
    paintBullets(*book_);
    paintBackdrops(*book_);
    paintScreens(*book_);
  }
  static void TearDownTestSuite() {
    delete book_;
    book_ = nullptr;
  }
  static Pixels pixels(const std::string& path) {
    const Picture* p = book_->find(path);
    EXPECT_NE(p, nullptr) << path << " is not painted";
    return p ? decode(*p) : Pixels{};
  }
  static PictureBook* book_;
};

PictureBook* AssetVisibility::book_ = nullptr;

// Luminance 0..255. A bullet's core is near white; nothing behind it comes close.
constexpr double kBulletCoreAtLeast = 240;
constexpr double kBulletRimAtMost = 60;
constexpr double kBackdropAtMost = 125;

// Every enemy bullet picture, with the cells its drawers use.
struct BulletPicture {
  const char* path;
  int w, h, cells;  // cells of w x h in one row, starting at cellFirst
  int cellFirst;
};

const BulletPicture kBullets[] = {
    {"IMAGE/VAL1.BMP", 16, 16, 16, 0},     {"IMAGE/VAL16241.BMP", 16, 16, 24, 0},
    {"IMAGE/VAL20241.BMP", 20, 20, 24, 0}, {"IMAGE/VALL20.BMP", 20, 20, 1, 0},
    {"IMAGE/VAL402.BMP", 40, 40, 5, 0},    {"IMAGE/VAL404.BMP", 40, 40, 7, 0},
    {"IMAGE/VAL405.BMP", 40, 40, 3, 2},    {"IMAGE/VAL40L.BMP", 39, 39, 1, 0},
    {"IMAGE/VAL40L2.BMP", 39, 39, 1, 0},   {"IMAGE/VALL301.BMP", 30, 30, 1, 0},
    {"IMAGE/VALL302.BMP", 30, 30, 1, 0},   {"IMAGE/VAL3015A.BMP", 30, 30, 1, 0},
    {"IMAGE/VAL3016A.BMP", 30, 30, 1, 0},  {"IMAGE/VAL3017A.BMP", 30, 30, 1, 0},
    {"IMAGE/VAL3018A.BMP", 30, 30, 1, 0},
};

TEST_F(AssetVisibility, EveryBulletCellHasAWhiteHotCoreInsideADarkRim) {
  for (const BulletPicture& b : kBullets) {
    const Pixels px = pixels(b.path);
    ASSERT_FALSE(px.rgb.empty()) << b.path;
    for (int k = b.cellFirst; k < b.cellFirst + b.cells; ++k) {
      const CellStats s = measure(px, {k * b.w, 0, b.w, b.h});
      const std::string where = std::string(b.path) + " cell " + std::to_string(k);
      EXPECT_GE(s.lit, b.w * b.h / 5) << where << " is too small to find";
      EXPECT_GE(s.brightest, kBulletCoreAtLeast) << where;
      EXPECT_LE(s.brightestOnOutline, kBulletRimAtMost) << where << ": its outline is not dark";
      EXPECT_FALSE(s.touchesBorder) << where << " is cut by its cell";
    }
  }
}

TEST_F(AssetVisibility, BackdropsAndStarsStayDarkerThanAnyBullet) {
  const struct {
    const char* path;
    Cell cell;
  } kBehind[] = {
      {"IMAGE/BACK/BBACK8S.BMP", {0, 0, 360, 480}}, {"IMAGE/BACK/BBACK3S.BMP", {0, 0, 360, 480}},
      {"IMAGE/BACK/BBACK1S.BMP", {0, 0, 360, 480}}, {"IMAGE/BACK/BBACK4S.BMP", {0, 0, 360, 480}},
      {"IMAGE/BACK/BBACK2S.BMP", {0, 0, 360, 480}}, {"IMAGE/BACK/Kiti01.BMP", {0, 0, 360, 360}},
  };
  for (const auto& b : kBehind) EXPECT_LE(measure(pixels(b.path), b.cell).brightest, kBackdropAtMost) << b.path;

  // The seven stars: dim, and a single pixel wide, so no star looks like a round bullet.
  const Pixels sheet = pixels("IMAGE/MYMY.BMP");
  ASSERT_FALSE(sheet.rgb.empty());
  for (int k = 0; k < 7; ++k) {
    const Cell star{139 + 3 * k, 70, 3, 10};
    const CellStats s = measure(sheet, star);
    EXPECT_GT(s.lit, 0) << "star " << k;
    EXPECT_LE(s.brightest, kBackdropAtMost) << "star " << k;
    for (int y = star.y; y < star.y + star.h; ++y)
      EXPECT_FALSE(sheet.lit(star.x, y) || sheet.lit(star.x + 2, y)) << "star " << k << " is wider than a pixel";
  }
}

TEST_F(AssetVisibility, BossHitDebrisIsSmallAndDull) {
  const CellStats s = measure(pixels("IMAGE/HAHEN2.BMP"), {0, 0, 14, 14});
  EXPECT_GT(s.lit, 0);
  EXPECT_LE(s.lit, 30) << "a hail of larger pieces hides the bullets";
  EXPECT_LE(s.brightest, kBackdropAtMost);
}

// The two halves of a beam picture are drawn 40 frames apart, each alone: light reaching a half's edge would
// show as a beam cut off along that edge.
TEST_F(AssetVisibility, EachHalfOfEveryBeamPictureIsAWholeBeam) {
  for (int k = 1; k <= 16; ++k) {
    const std::string path = "IMAGE/MYRCL" + std::to_string(50 + k) + "G.BMP";
    const Pixels px = pixels(path);
    ASSERT_EQ(px.width, 240) << path;
    for (int half = 0; half < 2; ++half) {
      const CellStats s = measure(px, {120 * half, 0, 120, 280});
      EXPECT_GT(s.lit, 200) << path << " half " << half;
      EXPECT_FALSE(s.touchesBorder) << path << " half " << half << " is cut by its edge";
    }
  }
}

}  // namespace
