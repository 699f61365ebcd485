// Builders of small RIFF WAVE images for the sound tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace wavefix {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// A chunk whose header claims `claimed` bytes (the payload's size when -1),
// padded to even length like a writer of the format does.
inline Bytes Chunk(const char* id, const Bytes& payload, int64_t claimed = -1) {
  Bytes b(id, id + 4);
  Put32(b, claimed < 0 ? static_cast<uint32_t>(payload.size()) : static_cast<uint32_t>(claimed));
  b.insert(b.end(), payload.begin(), payload.end());
  if (payload.size() & 1) b.push_back(0);
  return b;
}

inline Bytes Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
  Bytes b;
  const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
  Put16(b, tag);
  Put16(b, channels);
  Put32(b, rate);
  Put32(b, rate * align);
  Put16(b, align);
  Put16(b, bits);
  return b;
}

// "RIFF" size "WAVE" followed by the chunks; riffSize -1 means the true size.
inline Bytes Riff(const std::vector<Bytes>& chunks, int64_t riffSize = -1, const char* form = "WAVE",
                  const char* id = "RIFF") {
  Bytes body(form, form + 4);
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  Bytes b(id, id + 4);
  Put32(b, riffSize < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(riffSize));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

inline Bytes Samples(size_t n, uint8_t seed = 1) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(seed + i * 7);
  return b;
}

inline Bytes PcmWave(uint16_t channels, uint16_t bits, size_t bytes, uint32_t rate = 22050) {
  return Riff({Chunk("fmt ", Fmt(1, channels, rate, bits)), Chunk("data", Samples(bytes))});
}

}  // namespace wavefix
