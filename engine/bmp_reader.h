// Windows bitmap decoding from a file image in memory, into 0x00RRGGBB pixels.
// Pure: no platform, no allocation. Every header field is checked against the
// data it describes, so any byte string is safe to hand in.
#pragma once
#include <cstddef>
#include <cstdint>

enum : int32_t {
  BmpMaxDimension = 16384,
  BmpMaxPixels = 16 * 1024 * 1024,
};

struct BmpInfo {
  int32_t width;
  int32_t height;          // always positive
  bool topDown;
  int32_t bitsPerPixel;    // 1, 4, 8, 16, 24 or 32
  uint32_t dataOffset;     // first pixel row in the file
  uint32_t stride;         // bytes per stored row, padded to 4
  uint32_t paletteOffset;  // palettised forms only
  uint32_t paletteCount;   // entries present in the file, at most 256
  uint32_t paletteEntrySize;  // 4, or 3 for the old core header
  uint32_t masks[3];       // red, green, blue for 16 and 32 bits
};

// Reads and checks the headers; false for anything we cannot decode whole.
bool ReadBmpInfo(const uint8_t* data, size_t size, BmpInfo* info);

// Decodes the pixels, top row first, into out (info.width * info.height
// entries), writing every entry, so out need not be cleared first. Only valid
// after ReadBmpInfo accepted the same data.
void DecodeBmpPixels(const uint8_t* data, size_t size, const BmpInfo& info, uint32_t* out);
