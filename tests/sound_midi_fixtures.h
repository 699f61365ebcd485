// Builders of small standard MIDI files for the music tests.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace midifix {

using Bytes = std::vector<uint8_t>;

inline void VarLen(Bytes& b, uint32_t v) {
  uint8_t groups[5];
  int n = 0;
  do {
    groups[n++] = static_cast<uint8_t>(v & 0x7F);
    v >>= 7;
  } while (v != 0);
  while (n > 1) b.push_back(static_cast<uint8_t>(groups[--n] | 0x80));
  b.push_back(groups[0]);
}

// One event: delta time, then its bytes.
inline void Event(Bytes& track, uint32_t delta, std::initializer_list<uint8_t> bytes) {
  VarLen(track, delta);
  track.insert(track.end(), bytes);
}
inline void Tempo(Bytes& track, uint32_t delta, uint32_t microsPerQuarter) {
  Event(track, delta, {0xFF, 0x51, 0x03, static_cast<uint8_t>(microsPerQuarter >> 16),
                       static_cast<uint8_t>(microsPerQuarter >> 8), static_cast<uint8_t>(microsPerQuarter)});
}
inline void EndOfTrack(Bytes& track, uint32_t delta) { Event(track, delta, {0xFF, 0x2F, 0x00}); }

inline void Be32(Bytes& b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
}

inline Bytes Smf(uint16_t format, uint16_t division, const std::vector<Bytes>& tracks) {
  Bytes b{'M', 'T', 'h', 'd', 0, 0, 0, 6};
  b.push_back(static_cast<uint8_t>(format >> 8));
  b.push_back(static_cast<uint8_t>(format));
  b.push_back(static_cast<uint8_t>(tracks.size() >> 8));
  b.push_back(static_cast<uint8_t>(tracks.size()));
  b.push_back(static_cast<uint8_t>(division >> 8));
  b.push_back(static_cast<uint8_t>(division));
  for (const Bytes& t : tracks) {
    b.insert(b.end(), {'M', 'T', 'r', 'k'});
    Be32(b, static_cast<uint32_t>(t.size()));
    b.insert(b.end(), t.begin(), t.end());
  }
  return b;
}

// A loud note at the very start, a short rest, then silence up to the end of
// the track at `seconds` (480 ticks a quarter at 120 a minute: 960 ticks a second).
inline Bytes ShortTune(double seconds, uint8_t program = 0) {
  Bytes t;
  Tempo(t, 0, 500000);
  Event(t, 0, {0xC0, program});
  Event(t, 0, {0x90, 72, 127});
  Event(t, 96, {0x80, 72, 0});
  EndOfTrack(t, static_cast<uint32_t>(seconds * 960.0) - 96);
  return Smf(0, 480, {t});
}

// Tunes that end at once: one track holding only its end mark (the obvious way
// to mute the music), and notes at a tempo of 1 microsecond a quarter note,
// which all start in one mix: 48, or more than the synthesizer has voices.
inline Bytes ZeroLengthTune() {
  Bytes t;
  EndOfTrack(t, 0);
  return Smf(0, 480, {t});
}
inline Bytes InstantTune(uint32_t notes = 48) {
  Bytes t;
  Tempo(t, 0, 1);
  Event(t, 0, {0xC0, 0});
  for (uint32_t i = 0; i < notes; ++i) {
    const uint8_t key = static_cast<uint8_t>(48 + i % 48);
    Event(t, 0, {0x90, key, 100});
    Event(t, 240, {0x80, key, 0});
  }
  EndOfTrack(t, 0);
  return Smf(0, 480, {t});
}
struct NamedTune {
  const char* what;
  Bytes tune;
};
inline std::vector<NamedTune> TunesThatEndAtOnce() {
  return {{"only an end mark", ZeroLengthTune()},
          {"a tempo of 1 microsecond", InstantTune()},
          {"a tempo of 1 microsecond, more notes than voices", InstantTune(1000)}};
}

// `notes` note-on and note-off pairs all at tick 0, in running status, then
// the end mark `endDelta` ticks later (480 ticks a quarter at 120 a minute):
// 2 * notes + 1 events.
inline Bytes NotesAtOnce(uint32_t notes, uint32_t endDelta = 0) {
  Bytes t;
  Event(t, 0, {0x90, 60, 100});
  Event(t, 0, {60, 0});
  for (uint32_t i = 1; i < notes; ++i) {
    const uint8_t key = static_cast<uint8_t>(36 + i % 60);
    Event(t, 0, {key, 100});
    Event(t, 0, {key, 0});
  }
  EndOfTrack(t, endDelta);
  return Smf(0, 480, {t});
}

// About 13 years (418,293,516,410,922 microseconds: 174,549,730 ticks of 7
// a quarter at 16,774,902 microseconds a quarter), so long that times 44,100
// it passes 2^64 by 12 million: a count of sample frames made in 64 bits
// wraps round to nothing.
constexpr uint64_t YearsLongMicros = 418293516410922u;
inline Bytes YearsLongTune() {
  Bytes t;
  Tempo(t, 0, 16774902);
  EndOfTrack(t, 174549730);
  return Smf(0, 7, {t});
}

inline bool WriteFile(const std::string& path, const Bytes& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace midifix
