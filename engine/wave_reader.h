// RIFF WAVE reader. Every size in the file is checked against the bytes that
// really exist before anything is allocated or read.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

// Where the bytes come from: an open file, or a block of memory when file is null.
struct WaveSource {
  std::FILE* file;
  const uint8_t* bytes;
  uint64_t size;
};

// Format bytes as the sound buffers take them: tag, channels, rate, bytes per
// second, block align, bits (16 bytes), then the 16-bit extra count and the extra bytes.
enum : uint32_t { WaveFormatBaseSize = 16, WaveFormatHeaderSize = 18 };

// Reads "fmt " and "data" of a RIFF WAVE. On failure both outputs are empty.
bool ReadWave(const WaveSource& source, std::vector<uint8_t>& format, std::vector<uint8_t>& data);

// Convenience for the file case: opens, measures and reads it.
bool ReadWavePath(const char* path, std::vector<uint8_t>& format, std::vector<uint8_t>& data);

inline uint16_t WaveU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t WaveU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
