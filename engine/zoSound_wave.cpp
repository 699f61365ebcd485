/*
 * Wraps the wave reader for the sound table: returns 0 with both sizes taken from the filled
 * vectors, or 1 with both sizes set to zero.
 */
#include "engine/wave_reader.h"
#include "engine/zoSound.h"

namespace zoSound {

int32_t ReadWaveFile(const char* path, std::vector<uint8_t>& format, uint32_t& formatSize,
                     std::vector<uint8_t>& data, uint32_t& dataSize) {
  if (!ReadWavePath(path, format, data)) {
    formatSize = 0;
    dataSize = 0;
    return 1;
  }
  formatSize = static_cast<uint32_t>(format.size());
  dataSize = static_cast<uint32_t>(data.size());
  return 0;
}

}  // namespace zoSound
