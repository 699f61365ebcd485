// Drawing into the back buffer: clipped blits with and without the colour
// key, clearing, capturing the back buffer into an object.
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/zoDraw_internal.h"

ClipRectangle ClipRect = {0, 0, 0, 0};

namespace zoDraw {

namespace {

void CopyRowOpaque(uint32_t* dst, const uint32_t* src, int32_t count) {
  std::memcpy(dst, src, sizeof(uint32_t) * static_cast<size_t>(count));
}

void CopyRowKeyed(uint32_t* dst, const uint32_t* src, int32_t count, uint32_t key) {
  int32_t x = 0;
#if defined(__SSE2__)
  const __m128i keys = _mm_set1_epi32(static_cast<int32_t>(key));
  for (; x + 4 <= count; x += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
    const __m128i transparent = _mm_cmpeq_epi32(s, keys);
    const __m128i out = _mm_or_si128(_mm_and_si128(transparent, d), _mm_andnot_si128(transparent, s));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), out);
  }
#endif
  for (; x < count; ++x) {
    if (src[x] != key) dst[x] = src[x];
  }
}

// The clipping steps in their documented order, computed in 64 bits so no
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
  for (int64_t row = 0; row < height; ++row) {
    if (keyed) {
      CopyRowKeyed(to, from, w, src.keyPixel);
    } else {
      CopyRowOpaque(to, from, w);
    }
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
