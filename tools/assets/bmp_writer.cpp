/*
 * Packs top-down RGB bytes into 0xRRGGBB words and hands them to EncodeBmp24.
 */
#include "tools/assets/bmp_writer.h"

#include <cstdint>
#include <vector>

#include "tools/bmp_file.h"

Bytes encodeBmp(int width, int height, const Bytes& topDownRgb) {
  // topDownRgb must hold at least 3 x width x height bytes.
  std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] = static_cast<std::uint32_t>(topDownRgb[3 * i]) << 16 |
                static_cast<std::uint32_t>(topDownRgb[3 * i + 1]) << 8 | topDownRgb[3 * i + 2];
  }
  return EncodeBmp24(pixels.data(), width, height);
}
