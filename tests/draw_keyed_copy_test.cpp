// The colour-keyed copy's two forms, SSE2 and AVX2, against a plain loop:
// every width from 1 to 40 (each remainder of the vector loops), sources
// and destinations starting at odd columns as clipping leaves them, and no
// write outside the rectangle.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/keyed_copy.h"

namespace {

constexpr int64_t SrcStride = 53, DstStride = 67;  // odd, unlike any width
constexpr int32_t Rows = 3;

using KeyedCopyFn = void (*)(uint32_t*, int64_t, const uint32_t*, int64_t, int32_t, int32_t, uint32_t);

// Sources mixing the key with near-keys (differing in one bit) and colours.
uint32_t SourcePixel(int64_t i, uint32_t key) {
  switch ((i * 7 + i / 5) % 6) {
    case 0:
    case 3: return key;
    case 1: return key ^ 1u;
    case 2: return key ^ 0x800000u;
    default: return 0x010203u * static_cast<uint32_t>(i % 80);
  }
}

std::vector<uint32_t> CopyInto(KeyedCopyFn copy, const std::vector<uint32_t>& src, int64_t srcAt, int64_t dstAt,
                          int32_t width, uint32_t key) {
  std::vector<uint32_t> dst(static_cast<size_t>(DstStride * (Rows + 1)));
  for (size_t i = 0; i < dst.size(); ++i) dst[i] = 0xA00000u | static_cast<uint32_t>(i);
  copy(dst.data() + dstAt, DstStride, src.data() + srcAt, SrcStride, width, Rows, key);
  return dst;
}

void Plain(uint32_t* dst, int64_t dstStride, const uint32_t* src, int64_t srcStride, int32_t width, int32_t height,
           uint32_t key) {
  for (int32_t row = 0; row < height; ++row)
    for (int32_t x = 0; x < width; ++x)
      if (src[row * srcStride + x] != key) dst[row * dstStride + x] = src[row * srcStride + x];
}

TEST(KeyedCopy, SseAndAvxFormsGiveThePlainLoopsPixels) {
  for (uint32_t key : {0x000000u, 0x5A6B7Cu}) {
    std::vector<uint32_t> src(static_cast<size_t>(SrcStride * Rows));
    for (size_t i = 0; i < src.size(); ++i) src[i] = SourcePixel(static_cast<int64_t>(i), key);
    for (int32_t width = 1; width <= 40; ++width) {
      for (int64_t srcAt : {int64_t{0}, int64_t{1}, int64_t{3}, SrcStride - 40}) {
        for (int64_t dstAt : {int64_t{0}, int64_t{5}, DstStride - width}) {
          SCOPED_TRACE(::testing::Message() << "key " << key << " width " << width << " from column " << srcAt
                                            << " to column " << dstAt);
          const std::vector<uint32_t> expected = CopyInto(Plain, src, srcAt, dstAt, width, key);
          ASSERT_EQ(CopyInto(zoDraw::KeyedCopySse2, src, srcAt, dstAt, width, key), expected);
          if (zoDraw::ProcessorHasAvx2()) {
            ASSERT_EQ(CopyInto(zoDraw::KeyedCopyAvx2, src, srcAt, dstAt, width, key), expected);
          }
        }
      }
    }
  }
  // Where CI runs the processor has AVX2; without it that form went unchecked.
  EXPECT_TRUE(zoDraw::ProcessorHasAvx2()) << "no AVX2 here: only the SSE2 form was compared";
}

}  // namespace
