// Clipped drawing into the back buffer, clearing and capturing.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "engine/zoDraw.h"
#include "tests/draw_fixtures.h"

namespace {

using drawtest::DisplayTest;

// A 64x64 picture whose every pixel says where it came from: column in red,
// row in green, blue 0x40 so that no pixel is black.
uint32_t SourcePixel(int32_t x, int32_t y) {
  return (static_cast<uint32_t>(x) << 16) | (static_cast<uint32_t>(y) << 8) | 0x40u;
}

class BlitTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < 64; ++y)
      for (int32_t x = 0; x < 64; ++x) pixels.push_back(SourcePixel(x, y));
    WritePicture("IMAGE/GRID.BMP", drawtest::Rgb24Picture(64, 64, pixels));
    Start();
    grid_ = zoDraw::LoadObject("IMAGE/GRID.BMP", 2);
    ASSERT_EQ(grid_, FirstPictureSlot);
  }

  // Where, in the whole back buffer, the picture's pixels landed: the
  // bounding box of the changed pixels, and each one checked against its source.
  struct Landed {
    int32_t count;
    int32_t left, top, right, bottom;  // back buffer, right/bottom exclusive
    int32_t sourceLeft, sourceTop;     // picture pixel at (left, top)
    bool consistent;
  };
  static Landed Scan() {
    Landed l{0, INT_MAX, INT_MAX, INT_MIN, INT_MIN, -1, -1, true};
    for (int32_t y = 0; y < 480; ++y) {
      for (int32_t x = 0; x < 640; ++x) {
        if (Pixel(x, y) == 0) continue;
        ++l.count;
        if (x < l.left) l.left = x;
        if (y < l.top) l.top = y;
        if (x + 1 > l.right) l.right = x + 1;
        if (y + 1 > l.bottom) l.bottom = y + 1;
      }
    }
    if (l.count == 0) return l;
    const uint32_t first = Pixel(l.left, l.top);
    l.sourceLeft = static_cast<int32_t>(first >> 16);
    l.sourceTop = static_cast<int32_t>((first >> 8) & 0xFF);
    for (int32_t y = l.top; y < l.bottom; ++y)
      for (int32_t x = l.left; x < l.right; ++x)
        if (Pixel(x, y) != SourcePixel(l.sourceLeft + x - l.left, l.sourceTop + y - l.top)) l.consistent = false;
    l.consistent = l.consistent && l.count == (l.right - l.left) * (l.bottom - l.top);
    return l;
  }

  int32_t grid_ = 0;
};

TEST_F(BlitTest, ClippingToThePlayField) {
  struct Case {
    const char* name;
    int32_t x, y, left, top, right, bottom;
    int32_t count;  // pixels drawn; when non-zero, where they landed:
    int32_t atX = 0, atY = 0, width = 0, height = 0, fromX = 0, fromY = 0;
  };
  const Case cases[] = {
      {"inside", 200, 100, 0, 0, 64, 64, 64 * 64, 200, 100, 64, 64, 0, 0},
      {"reaching the right edge exactly", 436, 0, 0, 0, 64, 64, 64 * 64, 436, 0, 64, 64, 0, 0},
      {"over the right edge: left 24 columns", 476, 0, 0, 0, 64, 64, 24 * 64, 476, 0, 24, 64, 0, 0},
      {"at the right edge", 500, 0, 0, 0, 64, 64, 0},
      {"over the left edge: from column 40", 100, 10, 0, 0, 64, 64, 24 * 64, 140, 10, 24, 64, 40, 0},
      {"wholly left", 60, 10, 0, 0, 64, 64, 0},
      {"reaching the bottom exactly", 200, 416, 0, 0, 64, 64, 64 * 64, 200, 416, 64, 64, 0, 0},
      {"over the bottom", 200, 450, 0, 0, 64, 64, 64 * 30, 200, 450, 64, 30, 0, 0},
      {"below the bottom", 200, 480, 0, 0, 64, 64, 0},
      {"over the top", 200, -10, 0, 0, 64, 64, 64 * 54, 200, 0, 64, 54, 0, 10},
      {"wholly above", 200, -64, 0, 0, 64, 64, 0},
      {"sub-rectangle of a sheet", 200, 100, 16, 8, 32, 40, 16 * 32, 200, 100, 16, 32, 16, 8},
      // Cut at the field's bottom, not at the sheet's: its first 10 rows show.
      {"lower rows of a sheet over the bottom", 200, 470, 0, 40, 64, 64, 64 * 10, 200, 470, 64, 10, 0, 40},
      {"lower rows of a sheet over the top", 200, -5, 0, 40, 64, 64, 64 * 19, 200, 0, 64, 19, 0, 45},
      {"right before left", 200, 100, 40, 0, 20, 64, 0},
      {"empty", 200, 100, 10, 10, 10, 10, 0},
      {"source wider than the picture", 200, 100, 0, 0, 65, 64, 0},
      {"source starts left of the picture", 200, 100, -1, 0, 63, 64, 0},
      {"source below the picture", 200, 100, 0, 60, 64, 70, 0},
      {"extreme right", INT_MAX, 0, 0, 0, 64, 64, 0},
      {"extreme left", INT_MIN, 0, 0, 0, 64, 64, 0},
      {"extreme down", 200, INT_MAX, 0, 0, 64, 64, 0},
      {"extreme up", 200, INT_MIN, 0, 0, 64, 64, 0},
      {"extreme rectangle", 200, 100, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0},
      {"extreme rectangle far left", INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FillBackBuffer(0);
    zoDraw::DrawObject(c.x, c.y, grid_, c.left, c.top, c.right, c.bottom);
    const Landed l = Scan();
    ASSERT_EQ(l.count, c.count);
    if (c.count == 0) continue;
    EXPECT_TRUE(l.consistent);
    EXPECT_EQ(l.left, c.atX);
    EXPECT_EQ(l.top, c.atY);
    EXPECT_EQ(l.right - l.left, c.width);
    EXPECT_EQ(l.bottom - l.top, c.height);
    EXPECT_EQ(l.sourceLeft, c.fromX);
    EXPECT_EQ(l.sourceTop, c.fromY);
  }
}

TEST_F(BlitTest, BadSlotsAndAClipRectBeyondTheBufferDrawNothing) {
  FillBackBuffer(0);
  for (int32_t slot : {int32_t{-1}, int32_t{SpriteSlotCount}, INT_MIN, INT_MAX, int32_t{FirstPictureSlot + 1}}) {
    zoDraw::DrawObject(200, 100, slot, 0, 0, 8, 8);
    zoDraw::DrawObjectOpaque(200, 100, slot, 0, 0, 8, 8);
  }
  EXPECT_EQ(Scan().count, 0);
  // A clip rectangle larger than the back buffer lets a draw reach past it:
  // refused whole rather than written out of bounds.
  zoDraw::SetClipRect(-1000, -1000, 5000, 5000);
  zoDraw::DrawObjectOpaque(620, 470, grid_, 0, 0, 64, 64);
  zoDraw::DrawObjectOpaque(-10, -10, grid_, 0, 0, 64, 64);
  EXPECT_EQ(Scan().count, 0);
  zoDraw::DrawObjectOpaque(576, 416, grid_, 0, 0, 64, 64);
  EXPECT_EQ(Scan().count, 64 * 64);
}

TEST_F(BlitTest, ClearFillsTheWholeBufferIgnoringTheClip) {
  FillBackBuffer(0x778899);
  EXPECT_EQ(zoDraw::ClearBackBuffer(), DrawOk);
  EXPECT_EQ(Pixel(0, 0), 0u);
  EXPECT_EQ(Pixel(639, 479), 0u);
  EXPECT_EQ(Pixel(70, 200), 0u);
}

TEST_F(BlitTest, CaptureCopiesTheBackBufferAsItStands) {
  FillBackBuffer(0);
  zoDraw::SetClipRect(0, 0, 640, 480);
  zoDraw::DrawObjectOpaque(10, 20, grid_, 0, 0, 64, 64);
  zoDraw::CaptureToObject(1, 0, 0, 640, 480);
  const uint32_t* captured = zoDraw::ObjectPixels(1, nullptr, nullptr);
  ASSERT_NE(captured, nullptr);
  EXPECT_EQ(captured[20 * 640 + 10], SourcePixel(0, 0));
  EXPECT_EQ(captured[83 * 640 + 73], SourcePixel(63, 63));
  EXPECT_EQ(captured[0], 0u);
  // A rectangle outside the back buffer, or larger than the object, copies nothing.
  zoDraw::ClearBackBuffer();
  zoDraw::CaptureToObject(1, 0, 0, 641, 480);
  zoDraw::CaptureToObject(1, -1, 0, 639, 480);
  zoDraw::CaptureToObject(grid_, 0, 0, 65, 64);
  zoDraw::CaptureToObject(1, INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  EXPECT_EQ(captured[20 * 640 + 10], SourcePixel(0, 0));
}

}  // namespace
