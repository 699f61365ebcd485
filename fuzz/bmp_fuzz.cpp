// Any byte string through the bitmap reader: refused, or decoded without
// reading or writing outside the buffers, and with every pixel written (the
// engine does not clear a surface before decoding into it).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/bmp_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly the input's size, so any over-read lands on a redzone.
  std::vector<uint8_t> bytes(data, data + size);
  BmpInfo info;
  if (!ReadBmpInfo(bytes.data(), bytes.size(), &info)) return 0;
  // A value no decoded pixel can take: its top byte is set.
  std::vector<uint32_t> pixels(static_cast<size_t>(info.width) * static_cast<size_t>(info.height), 0xA5000000u);
  DecodeBmpPixels(bytes.data(), bytes.size(), info, pixels.data());
  for (uint32_t p : pixels) {
    if ((p >> 24) != 0) __builtin_trap();
  }
  return 0;
}
