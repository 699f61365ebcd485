/*
 * Encodes top-down 0x00RRGGBB pixels in memory as a 54-byte header followed by bottom-up 24-bit
 * rows, and writes that to a file. Null pixels or a non-positive size give an empty encoding,
 * which WriteBmp24 turns into failure before opening any file.
 */
#include "tools/bmp_file.h"

#include <cstdio>

namespace {

void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

}  // namespace

std::vector<uint8_t> EncodeBmp24(const uint32_t* pixels, int32_t width, int32_t height) {
  std::vector<uint8_t> b;
  if (!pixels || width <= 0 || height <= 0) return b;
  // Rows are padded to a multiple of four bytes: width 5 gives 15 bytes, rounded up to 16.
  uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  uint32_t dataBytes = rowBytes * static_cast<uint32_t>(height);
  b.reserve(54 + dataBytes);
  b.push_back('B');
  b.push_back('M');
  Put32(b, 54 + dataBytes);
  Put32(b, 0);
  Put32(b, 54);
  Put32(b, 40);
  Put32(b, static_cast<uint32_t>(width));
  Put32(b, static_cast<uint32_t>(height));
  Put16(b, 1);
  Put16(b, 24);
  Put32(b, 0);  // uncompressed
  Put32(b, dataBytes);
  Put32(b, 2835);  // 72 dpi
  Put32(b, 2835);
  Put32(b, 0);
  Put32(b, 0);
  // Last row first, since a positive height marks the bitmap bottom-up; each pixel is stored blue,
  // green, red.
  for (int32_t y = height - 1; y >= 0; --y) {
    const uint32_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(width);
    for (int32_t x = 0; x < width; ++x) {
      b.push_back(row[x] & 0xFF);
      b.push_back((row[x] >> 8) & 0xFF);
      b.push_back((row[x] >> 16) & 0xFF);
    }
    for (uint32_t pad = static_cast<uint32_t>(width) * 3; pad < rowBytes; ++pad) b.push_back(0);
  }
  return b;
}

bool WriteBmp24(const std::string& path, const uint32_t* pixels, int32_t width, int32_t height) {
  std::vector<uint8_t> b = EncodeBmp24(pixels, width, height);
  if (b.empty()) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
  return std::fclose(f) == 0 && ok;
}
