#include "tools/assets/bmp_writer.h"

Bytes encodeBmp(int width, int height, const Bytes& topDownRgb) {
  const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
  const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(height);
  Bytes b;
  b.reserve(54 + imageBytes);
  putText(b, "BM");
  putLe32(b, 54 + imageBytes);
  putLe32(b, 0);
  putLe32(b, 54);
  putLe32(b, 40);
  putLe32(b, static_cast<std::uint32_t>(width));
  putLe32(b, static_cast<std::uint32_t>(height));
  putLe16(b, 1);
  putLe16(b, 24);
  putLe32(b, 0);  // BI_RGB
  putLe32(b, imageBytes);
  putLe32(b, 2835);  // 72 dpi
  putLe32(b, 2835);
  putLe32(b, 0);
  putLe32(b, 0);
  b.resize(54 + imageBytes, 0);
  std::uint8_t* out = b.data() + 54;
  for (int y = height - 1; y >= 0; --y, out += rowBytes) {
    const std::uint8_t* row = &topDownRgb[static_cast<size_t>(y) * width * 3];
    for (int x = 0; x < width; ++x) {
      out[x * 3 + 0] = row[x * 3 + 2];
      out[x * 3 + 1] = row[x * 3 + 1];
      out[x * 3 + 2] = row[x * 3 + 0];
    }
  }
  return b;
}
