// The pixel store the surfaces come from: fresh pixels are black without
// being cleared, even where memory was used and given back before, surfaces
// never share memory, blocks go back to the system, and their number is
// bounded by memory alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/pixel_store.h"

namespace {

struct Taken {
  uint32_t* pixels;
  size_t count;
};

bool AllZero(const Taken& t) {
  for (size_t i = 0; i < t.count; ++i) {
    if (t.pixels[i] != 0) return false;
  }
  return true;
}

void Fill(const Taken& t, uint32_t value) {
  for (size_t i = 0; i < t.count; ++i) t.pixels[i] = value;
}

TEST(PixelStore, FreshPixelsAreBlackAfterOthersWereWrittenAndGivenBack) {
  // Sizes of a tile, a small sprite, one pixel and a screen.
  const size_t sizes[] = {360 * 480, 16 * 16, 1, 640 * 480};
  const Taken keeper{TakePixels(7), 7};  // holds its block, so space is not returned
  ASSERT_NE(keeper.pixels, nullptr);
  for (int round = 0; round < 3; ++round) {
    std::vector<Taken> taken;
    for (size_t count : sizes) {
      const Taken t{TakePixels(count), count};
      ASSERT_NE(t.pixels, nullptr);
      EXPECT_TRUE(AllZero(t)) << "round " << round << ", " << count << " pixels";
      Fill(t, 0xA5A5A5A5u);
      taken.push_back(t);
    }
    for (const Taken& t : taken) GiveBackPixels(t.pixels, t.count);
  }
  GiveBackPixels(keeper.pixels, keeper.count);
}

TEST(PixelStore, SurfacesNeverOverlap) {
  std::vector<Taken> taken;
  for (size_t count : {1u, 3u, 16u, 17u, 1000u, 172800u, 5u, 307200u, 2u}) {
    taken.push_back(Taken{TakePixels(count), count});
    ASSERT_NE(taken.back().pixels, nullptr);
  }
  for (size_t i = 0; i < taken.size(); ++i) Fill(taken[i], 0x01000000u * static_cast<uint32_t>(i + 1));
  for (size_t i = 0; i < taken.size(); ++i) {
    const uint32_t mark = 0x01000000u * static_cast<uint32_t>(i + 1);
    for (size_t p = 0; p < taken[i].count; ++p) {
      ASSERT_EQ(taken[i].pixels[p], mark) << "surface " << i << " pixel " << p;
    }
  }
  for (const Taken& t : taken) GiveBackPixels(t.pixels, t.count);
}

TEST(PixelStore, BlocksGoBackOnceEverythingInThemIsGivenBack) {
  const int32_t before = PixelBlocksHeld();
  // Larger than a standard block: a block of its own, touched only at its ends.
  const size_t big = size_t{24} << 20;
  uint32_t* p = TakePixels(big);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(PixelBlocksHeld(), before + 1);
  EXPECT_EQ(p[0], 0u);
  EXPECT_EQ(p[big - 1], 0u);
  GiveBackPixels(p, big);
  EXPECT_EQ(PixelBlocksHeld(), before);

  EXPECT_EQ(TakePixels(0), nullptr);
  EXPECT_EQ(PixelBlocksHeld(), before);
}

// Surfaces of 1450x1450 each need more than half a block, so each takes a
// block of its own: how many there can be is a matter of memory, not of a
// table of blocks. Their pixels are left alone, so their pages stay unfilled.
TEST(PixelStore, AsManyBlocksAsMemoryAllows) {
  const int32_t before = PixelBlocksHeld();
  const size_t count = 1450 * 1450;
  const int32_t surfaces = 100;
  std::vector<Taken> taken;
  for (int32_t i = 0; i < surfaces; ++i) {
    const Taken t{TakePixels(count), count};
    if (t.pixels != nullptr) taken.push_back(t);
  }
  EXPECT_EQ(taken.size(), static_cast<size_t>(surfaces)) << "surfaces given";
  EXPECT_EQ(PixelBlocksHeld(), before + static_cast<int32_t>(taken.size()));
  std::vector<Taken> byAddress = taken;
  std::sort(byAddress.begin(), byAddress.end(), [](const Taken& a, const Taken& b) { return a.pixels < b.pixels; });
  for (size_t i = 1; i < byAddress.size(); ++i) {
    EXPECT_GE(byAddress[i].pixels, byAddress[i - 1].pixels + count) << "surfaces overlap";
  }
  for (const Taken& t : taken) GiveBackPixels(t.pixels, t.count);
  EXPECT_EQ(PixelBlocksHeld(), before);
}

}  // namespace
