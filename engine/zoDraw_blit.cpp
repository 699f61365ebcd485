// Drawing into the back buffer: clipped blits with and without the colour
// key, clearing, capturing the back buffer into an object.
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZODRAW_X86 1
#endif

#include "engine/keyed_copy.h"
#include "engine/zoDraw_internal.h"

ClipRectangle ClipRect = {0, 0, 0, 0};

namespace zoDraw {

namespace {

void CopyRowOpaque(uint32_t* dst, const uint32_t* src, int32_t count) {
  std::memcpy(dst, src, sizeof(uint32_t) * static_cast<size_t>(count));
}

}  // namespace

void KeyedCopySse2(uint32_t* dst, int64_t dstStride, const uint32_t* src, int64_t srcStride, int32_t width,
                   int32_t height, uint32_t key) {
#if defined(__SSE2__)
  const __m128i keys = _mm_set1_epi32(static_cast<int32_t>(key));
#endif
  for (int32_t row = 0; row < height; ++row, dst += dstStride, src += srcStride) {
    int32_t x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= width; x += 4) {
      const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
      const __m128i transparent = _mm_cmpeq_epi32(s, keys);
      const __m128i out = _mm_or_si128(_mm_and_si128(transparent, d), _mm_andnot_si128(transparent, s));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), out);
    }
#endif
    for (; x < width; ++x) {
      if (src[x] != key) dst[x] = src[x];
    }
  }
}

#if defined(ZODRAW_X86)

namespace {

// Eight pixels: the source where it is not the key, else the destination.
__attribute__((target("avx2"))) inline __m256i KeyedEight(__m256i s, __m256i d, __m256i keys) {
  return _mm256_blendv_epi8(s, d, _mm256_cmpeq_epi32(s, keys));
}

}  // namespace

// Sixteen pixels a step, both halves loaded before either is stored (a load
// behind a store whose address matches it in the low 12 bits waits for the
// store), then eight; the last one to seven of a row with masked loads and
// stores, which touch no pixel outside the row.
__attribute__((target("avx2"))) void KeyedCopyAvx2(uint32_t* dst, int64_t dstStride, const uint32_t* src,
                                                   int64_t srcStride, int32_t width, int32_t height,
                                                   uint32_t key) {
  const __m256i keys = _mm256_set1_epi32(static_cast<int32_t>(key));
  const int32_t sixteens = width & ~15;
  const int32_t eights = width & ~7;
  const __m256i tail =
      _mm256_cmpgt_epi32(_mm256_set1_epi32(width & 7), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  for (int32_t row = 0; row < height; ++row, dst += dstStride, src += srcStride) {
    __m256i* to = reinterpret_cast<__m256i*>(dst);
    const __m256i* from = reinterpret_cast<const __m256i*>(src);
    int32_t x = 0;
    for (; x < sixteens; x += 16, to += 2, from += 2) {
      const __m256i s0 = _mm256_loadu_si256(from);
      const __m256i s1 = _mm256_loadu_si256(from + 1);
      const __m256i d0 = _mm256_loadu_si256(to);
      const __m256i d1 = _mm256_loadu_si256(to + 1);
      _mm256_storeu_si256(to, KeyedEight(s0, d0, keys));
      _mm256_storeu_si256(to + 1, KeyedEight(s1, d1, keys));
    }
    if (x < eights) {
      _mm256_storeu_si256(to, KeyedEight(_mm256_loadu_si256(from), _mm256_loadu_si256(to), keys));
      x += 8;
    }
    if (x < width) {
      const __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(src + x), tail);
      const __m256i shown = _mm256_andnot_si256(_mm256_cmpeq_epi32(s, keys), tail);
      _mm256_maskstore_epi32(reinterpret_cast<int*>(dst + x), shown, s);
    }
  }
}

bool ProcessorHasAvx2() {
  // Explicitly, since this may run before the compiler's own start-up check.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}

#else

void KeyedCopyAvx2(uint32_t* dst, int64_t dstStride, const uint32_t* src, int64_t srcStride, int32_t width,
                   int32_t height, uint32_t key) {
  KeyedCopySse2(dst, dstStride, src, srcStride, width, height, key);
}

bool ProcessorHasAvx2() { return false; }

#endif

namespace {

// Chosen once, as the program starts.
void (*const KeyedCopy)(uint32_t*, int64_t, const uint32_t*, int64_t, int32_t, int32_t, uint32_t) =
    ProcessorHasAvx2() ? KeyedCopyAvx2 : KeyedCopySse2;

// The clipping steps in their fixed order, computed in 64 bits so no
// coordinate can overflow; the copy happens only when the clipped source lies
// inside the picture and the destination inside the back buffer.
int32_t ClippedBlit(int32_t x32, int32_t y32, int32_t slotNumber, int32_t left32, int32_t top32,
                    int32_t right32, int32_t bottom32, bool keyed) {
  if (!DisplayReady) return DrawFailed;
  int64_t x = x32, y = y32, left = left32, top = top32, right = right32, bottom = bottom32;
  if (x + (right - left) > ClipRect.right) right = ClipRect.right - x + left;
  if (y + (bottom - top) > ClipRect.bottom) bottom = ClipRect.bottom - y + top;
  if (x < ClipRect.left) {
    left += ClipRect.left - x;
    x = ClipRect.left;
  }
  if (y < ClipRect.top) {
    top += ClipRect.top - y;
    y = ClipRect.top;
  }
  if (right <= left || bottom <= top) return DrawOk;

  if (slotNumber < 0 || slotNumber >= SpriteSlotCount) return DrawFailed;
  PixelSurface& src = SpriteTable[slotNumber].surface;
  if (src.pixels == nullptr) return DrawFailed;
  PollSurfaceLoss();
  if (BackBuffer.lost || src.lost) {
    RestoreObjects();
    return DrawSurfaceLost;
  }
  const int64_t width = right - left;
  const int64_t height = bottom - top;
  if (left < 0 || top < 0 || right > src.width || bottom > src.height) return DrawFailed;
  if (x < 0 || y < 0 || x + width > BackBuffer.width || y + height > BackBuffer.height) return DrawFailed;

  const uint32_t* from = src.pixels + top * src.width + left;
  uint32_t* to = BackBuffer.pixels + y * BackBuffer.width + x;
  const int32_t w = static_cast<int32_t>(width);
  if (keyed) {
    KeyedCopy(to, BackBuffer.width, from, src.width, w, static_cast<int32_t>(height), src.keyPixel);
    return DrawOk;
  }
  for (int64_t row = 0; row < height; ++row) {
    CopyRowOpaque(to, from, w);
    from += src.width;
    to += BackBuffer.width;
  }
  return DrawOk;
}

}  // namespace

void SetClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  ClipRect = {left, top, right, bottom};
}

void DrawObject(int32_t x, int32_t y, int32_t slot, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  ClippedBlit(x, y, slot, left, top, right, bottom, true);
}

void DrawObjectOpaque(int32_t x, int32_t y, int32_t slot, int32_t left, int32_t top, int32_t right,
                      int32_t bottom) {
  ClippedBlit(x, y, slot, left, top, right, bottom, false);
}

int32_t ClearBackBuffer() {
  if (!DisplayReady) return DrawFailed;
  // A loss is only reported here; the next draw or present restores.
  PollSurfaceLoss();
  if (BackBuffer.lost) return DrawSurfaceLost;
  std::memset(BackBuffer.pixels, 0,
              sizeof(uint32_t) * static_cast<size_t>(BackBuffer.width) * static_cast<size_t>(BackBuffer.height));
  return DrawOk;
}

void CaptureToObject(int32_t slotNumber, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (!DisplayReady) return;
  if (slotNumber < 0 || slotNumber >= SpriteSlotCount) return;
  PixelSurface& dst = SpriteTable[slotNumber].surface;
  if (dst.pixels == nullptr) return;
  PollSurfaceLoss();
  if (BackBuffer.lost || dst.lost) {
    RestoreObjects();
    return;
  }
  const int64_t width = static_cast<int64_t>(right) - left;
  const int64_t height = static_cast<int64_t>(bottom) - top;
  if (left < 0 || top < 0 || width <= 0 || height <= 0) return;
  if (right > BackBuffer.width || bottom > BackBuffer.height) return;
  if (width > dst.width || height > dst.height) return;
  for (int64_t row = 0; row < height; ++row) {
    CopyRowOpaque(dst.pixels + row * dst.width, BackBuffer.pixels + (top + row) * BackBuffer.width + left,
                  static_cast<int32_t>(width));
  }
}

}  // namespace zoDraw
