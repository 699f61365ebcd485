/*
 * Writes a 44-byte RIFF header for 16-bit mono PCM at kSampleRate. Each sample is then clamped to
 * [-1, 1], scaled by 32767, rounded and stored as little-endian signed 16 bits.
 */
#include "tools/assets/wav_writer.h"

#include <algorithm>
#include <cmath>

Bytes encodeWav(const std::vector<float>& samples) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size()) * 2;
  Bytes b;
  putText(b, "RIFF");
  // Size of everything after this field.
  putLe32(b, 36 + dataBytes);
  putText(b, "WAVE");
  putText(b, "fmt ");
  putLe32(b, 16);
  putLe16(b, 1);  // PCM
  putLe16(b, 1);  // mono
  putLe32(b, kSampleRate);
  putLe32(b, kSampleRate * 2);
  putLe16(b, 2);
  putLe16(b, 16);
  putText(b, "data");
  putLe32(b, dataBytes);
  for (float s : samples) {
    long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    putLe16(b, static_cast<std::uint32_t>(static_cast<std::int16_t>(v)) & 0xFFFF);
  }
  return b;
}
