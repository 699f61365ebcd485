// Feeds arbitrary bytes to the WAVE reader; the sanitizers catch any read past
// the input or any allocation the input's sizes do not back.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/wave_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> format;
  std::vector<uint8_t> samples;
  const WaveSource source{nullptr, data, size};
  if (ReadWave(source, format, samples)) {
    // Whatever is returned lies inside the input.
    if (format.size() < WaveFormatHeaderSize || samples.size() > size) __builtin_trap();
  } else if (!format.empty() || !samples.empty()) {
    __builtin_trap();
  }
  return 0;
}
