#include "platform/common/midi_length.h"

#include <cstdio>
#include <cstring>

#include "platform/plat_file.h"

namespace plat {

namespace {

// Tempo changes beyond this many are folded into the last one kept; no real
// file comes near it.
constexpr int32_t TempoMax = 4096;

struct TempoChange {
  uint64_t tick;
  uint32_t microsPerQuarter;
};

TempoChange Tempos[TempoMax];

// A tune is read whole when it opens, in the middle of play: no allocation.
uint8_t FileBytes[MidiFileMax];

uint32_t Be32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

struct Reader {
  const uint8_t* p;
  const uint8_t* end;
};

bool ReadVarLen(Reader& r, uint32_t* value) {
  uint32_t v = 0;
  for (int32_t i = 0; i < 4; ++i) {
    if (r.p >= r.end) return false;
    const uint8_t b = *r.p++;
    v = (v << 7) | (b & 0x7Fu);
    if ((b & 0x80u) == 0) {
      *value = v;
      return true;
    }
  }
  return false;
}

bool Skip(Reader& r, uint64_t count) {
  if (count > static_cast<uint64_t>(r.end - r.p)) return false;
  r.p += count;
  return true;
}

// Walks one track; records its tempo changes and the tick of its last event.
bool WalkTrack(Reader r, int32_t* tempoCount, uint64_t* lastTick) {
  uint64_t tick = 0;
  uint8_t running = 0;
  while (r.p < r.end) {
    uint32_t delta = 0;
    if (!ReadVarLen(r, &delta)) return false;
    tick += delta;
    if (tick > *lastTick) *lastTick = tick;
    if (r.p >= r.end) return false;
    uint8_t status = *r.p;
    if (status & 0x80u) {
      ++r.p;
    } else if (running == 0) {
      return false;
    } else {
      status = running;
    }
    if (status == 0xFF) {
      if (r.p >= r.end) return false;
      const uint8_t type = *r.p++;
      uint32_t length = 0;
      if (!ReadVarLen(r, &length)) return false;
      if (length > static_cast<uint64_t>(r.end - r.p)) return false;
      if (type == 0x51 && length == 3) {
        const uint32_t mpq = (static_cast<uint32_t>(r.p[0]) << 16) | (r.p[1] << 8) | r.p[2];
        if (*tempoCount < TempoMax) {
          Tempos[*tempoCount] = {tick, mpq};
          ++*tempoCount;
        }
      }
      r.p += length;
      running = 0;
      if (type == 0x2F) break;
    } else if (status == 0xF0 || status == 0xF7) {
      uint32_t length = 0;
      if (!ReadVarLen(r, &length) || !Skip(r, length)) return false;
      running = 0;
    } else if (status >= 0xF0) {
      return false;  // system common and real-time bytes have no place in a file
    } else {
      const uint8_t kind = status & 0xF0u;
      if (!Skip(r, (kind == 0xC0 || kind == 0xD0) ? 1 : 2)) return false;
      running = status;
    }
  }
  return true;
}

}  // namespace

bool MidiLengthMicroseconds(const uint8_t* bytes, size_t size, uint64_t* micros) {
  if (bytes == nullptr || size < 14 || std::memcmp(bytes, "MThd", 4) != 0) return false;
  const uint32_t headerLength = Be32(bytes + 4);
  if (headerLength < 6 || headerLength > size - 8) return false;
  const uint16_t format = static_cast<uint16_t>((bytes[8] << 8) | bytes[9]);
  const uint16_t tracks = static_cast<uint16_t>((bytes[10] << 8) | bytes[11]);
  const uint16_t division = static_cast<uint16_t>((bytes[12] << 8) | bytes[13]);
  if (format > 1 || tracks == 0 || division == 0) return false;

  int32_t tempoCount = 0;
  uint64_t lastTick = 0;
  size_t at = 8 + static_cast<size_t>(headerLength);
  for (uint16_t t = 0; t < tracks; ++t) {
    // Chunks other than tracks are skipped, as readers of the format must.
    for (;;) {
      if (size - at < 8) return false;
      const uint32_t length = Be32(bytes + at + 4);
      if (length > size - at - 8) return false;
      const bool track = std::memcmp(bytes + at, "MTrk", 4) == 0;
      const Reader r{bytes + at + 8, bytes + at + 8 + length};
      at += 8 + static_cast<size_t>(length);
      if (!track) continue;
      if (!WalkTrack(r, &tempoCount, &lastTick)) return false;
      break;
    }
  }

  // Tempo changes of several tracks, in tick order (stable, few of them).
  for (int32_t i = 1; i < tempoCount; ++i) {
    const TempoChange moving = Tempos[i];
    int32_t j = i;
    while (j > 0 && Tempos[j - 1].tick > moving.tick) {
      Tempos[j] = Tempos[j - 1];
      --j;
    }
    Tempos[j] = moving;
  }

  if (division & 0x8000u) {
    // SMPTE: frames per second (29 means 29.97) times ticks per frame.
    const int32_t fps = -static_cast<int8_t>(division >> 8);
    const uint32_t perFrame = division & 0xFFu;
    if (fps <= 0 || perFrame == 0) return false;
    const double ticksPerSecond = (fps == 29 ? 29.97 : fps) * perFrame;
    const double total = static_cast<double>(lastTick) * 1e6 / ticksPerSecond;
    *micros = total < 1.8e19 ? static_cast<uint64_t>(total) : UINT64_MAX;
    return true;
  }

  // In double: ticks times tempo can pass 2^64 in a hostile file.
  const double perQuarter = division;
  double total = 0.0;
  uint64_t tick = 0;
  uint32_t tempo = 500000;
  for (int32_t i = 0; i < tempoCount && Tempos[i].tick < lastTick; ++i) {
    total += static_cast<double>(Tempos[i].tick - tick) * tempo / perQuarter;
    tick = Tempos[i].tick;
    tempo = Tempos[i].microsPerQuarter;
  }
  total += static_cast<double>(lastTick - tick) * tempo / perQuarter;
  *micros = total < 1.8e19 ? static_cast<uint64_t>(total) : UINT64_MAX;
  return true;
}

bool MidiFileLengthMicroseconds(const char* path, uint64_t* micros) {
  std::FILE* file = OpenDataFile(path);
  if (file == nullptr) return false;
  const size_t size = std::fread(FileBytes, 1, sizeof FileBytes, file);
  // One byte more than the buffer holds means the file is too large.
  const bool whole = std::ferror(file) == 0 && std::fgetc(file) == EOF && std::ferror(file) == 0;
  std::fclose(file);
  return whole && MidiLengthMicroseconds(FileBytes, size, micros);
}

}  // namespace plat
