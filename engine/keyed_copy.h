// The colour-keyed copy under zoDraw::DrawObject, in its two forms; the
// blits take the AVX2 one on processors that have AVX2, else the SSE2 one.
#pragma once
#include <cstdint>

namespace zoDraw {

// Copies width x height pixels row by row (strides in pixels), leaving out
// those equal to the key. Both forms give the same pixels.
void KeyedCopySse2(uint32_t* dst, int64_t dstStride, const uint32_t* src, int64_t srcStride, int32_t width,
                   int32_t height, uint32_t key);
void KeyedCopyAvx2(uint32_t* dst, int64_t dstStride, const uint32_t* src, int64_t srcStride, int32_t width,
                   int32_t height, uint32_t key);
bool ProcessorHasAvx2();

}  // namespace zoDraw
