// State shared by the zoDraw_*.cpp files; nothing outside zoDraw includes it.
#pragma once
#include <cstdint>

#include "engine/zoDraw.h"

namespace zoDraw {

// One pixel buffer: the back buffer, an internal object or a picture.
struct PixelSurface {
  uint32_t* pixels;  // null: no surface
  int32_t width;
  int32_t height;
  uint32_t keyPixel;  // source colour key in pixel form
  bool lost;
};

struct SpriteObject {
  PixelSurface surface;
  char name[32];
  int32_t placement;
  int32_t colorKey;  // COLORREF
};

extern SpriteObject SpriteTable[SpriteSlotCount];
extern PixelSurface BackBuffer;
extern bool PrimaryMade;
extern bool DeviceOpen;
// True only between a Screen that returned 1 and Release.
extern bool DisplayReady;
extern int32_t DisplayDepth;  // asked of the display mode; 16 until set
extern int32_t SurfaceBits;   // what the surfaces hold: 16 quantises to 5-6-5
extern uint32_t DefaultColorKey;

// A surface of black pixels, from the pixel store (fresh memory there reads as
// zero, so nothing is cleared): the back buffer and the internal objects are
// read before anything is drawn into them (a failed picture's handle 0 draws
// from object 0); a picture's decoder writes every pixel anyway.
bool AllocateSurface(PixelSurface* surface, int32_t width, int32_t height);
void FreeSurface(PixelSurface* surface);
void ClearSlot(SpriteObject* slot);
// Gives back the buffer picture files are read through (at shutdown).
void FreePictureReadBuffer();

// Asks the device whether its surfaces were lost and, if so, marks every
// surface lost until RestoreObjects.
void PollSurfaceLoss();

// Zeroes the font description and opens the fonts (the start-up's last
// step), so the first line printed in play does not wait for them.
void MakeTextDescription();
// The text output's state as at program start.
void ResetTextState();

// 5-6-5 quantising of a 0x00RRGGBB colour, each channel widened back by
// repeating its top bits.
inline uint32_t Quantize565(uint32_t rgb) {
  const uint32_t r = (rgb >> 19) & 0x1F;
  const uint32_t g = (rgb >> 10) & 0x3F;
  const uint32_t b = (rgb >> 3) & 0x1F;
  return (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
}

inline uint32_t ToSurfacePixel(uint32_t rgb) {
  rgb &= 0x00FFFFFFu;
  return SurfaceBits <= 16 ? Quantize565(rgb) : rgb;
}

inline uint32_t ColorRefToRgb(uint32_t colorref) {
  return ((colorref & 0xFFu) << 16) | (colorref & 0xFF00u) | ((colorref >> 16) & 0xFFu);
}

}  // namespace zoDraw
