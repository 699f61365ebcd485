#include "platform/common/midi_length.h"

#include <cstdio>
#include <cstring>

#include "platform/common/tune_report.h"
#include "platform/plat_file.h"
#include "platform/plat_music.h"

namespace plat {

namespace {

// The header counts tracks in 16 bits.
constexpr uint32_t TracksMax = 65535;
// Until the first tempo change: 120 quarter notes a minute.
constexpr uint32_t DefaultMicrosPerQuarter = 500000;

using Wide = unsigned __int128;

struct Track {
  const uint8_t* p;
  const uint8_t* end;
  uint64_t tick;  // of the event at p
  uint8_t running;
};

// A tune is read whole when it opens, in the middle of play: no allocation.
uint8_t FileBytes[MidiFileMax];
Track Tracks[TracksMax];
// The tracks with events left, as a heap: the earliest event first, and of
// events at one tick the earlier track's, as the synthesizer plays them.
uint16_t Heap[TracksMax];
// The times of the latest events (times the divisor), a ring as long as the bound.
Wide RecentTimes[MidiEventsPerShortestPlayMax];

uint32_t Be32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

bool ReadVarLen(Track& t, uint32_t* value) {
  uint32_t v = 0;
  for (int32_t i = 0; i < 4; ++i) {
    if (t.p >= t.end) return false;
    const uint8_t b = *t.p++;
    v = (v << 7) | (b & 0x7Fu);
    if ((b & 0x80u) == 0) {
      *value = v;
      return true;
    }
  }
  return false;
}

bool Skip(Track& t, uint64_t count) {
  if (count > static_cast<uint64_t>(t.end - t.p)) return false;
  t.p += count;
  return true;
}

// A delta time, which must be followed by an event.
bool ReadDelta(Track& t) {
  uint32_t delta = 0;
  if (!ReadVarLen(t, &delta)) return false;
  t.tick += delta;
  return t.p < t.end;
}

// The event at the cursor; a tempo change is handed out, and the end mark
// ends the track.
bool ReadEvent(Track& t, bool* tempoChange, uint32_t* microsPerQuarter, bool* ends) {
  uint8_t status = *t.p;
  if (status & 0x80u) {
    ++t.p;
  } else if (t.running == 0) {
    return false;
  } else {
    status = t.running;
  }
  if (status == 0xFF) {
    if (t.p >= t.end) return false;
    const uint8_t type = *t.p++;
    uint32_t length = 0;
    if (!ReadVarLen(t, &length)) return false;
    if (length > static_cast<uint64_t>(t.end - t.p)) return false;
    if (type == 0x51 && length == 3) {
      *microsPerQuarter = (static_cast<uint32_t>(t.p[0]) << 16) | (t.p[1] << 8) | t.p[2];
      *tempoChange = true;
    }
    t.p += length;
    t.running = 0;
    *ends = type == 0x2F;
  } else if (status == 0xF0 || status == 0xF7) {
    uint32_t length = 0;
    if (!ReadVarLen(t, &length) || !Skip(t, length)) return false;
    t.running = 0;
  } else if (status >= 0xF0) {
    return false;  // system common and real-time bytes have no place in a file
  } else {
    const uint8_t kind = status & 0xF0u;
    if (!Skip(t, (kind == 0xC0 || kind == 0xD0) ? 1 : 2)) return false;
    t.running = status;
  }
  return true;
}

bool Earlier(uint16_t a, uint16_t b) {
  return Tracks[a].tick != Tracks[b].tick ? Tracks[a].tick < Tracks[b].tick : a < b;
}

void SiftDown(uint32_t count, uint32_t at) {
  for (;;) {
    uint32_t first = at;
    const uint32_t left = 2 * at + 1;
    if (left < count && Earlier(Heap[left], Heap[first])) first = left;
    if (left + 1 < count && Earlier(Heap[left + 1], Heap[first])) first = left + 1;
    if (first == at) return;
    const uint16_t moving = Heap[at];
    Heap[at] = Heap[first];
    Heap[first] = moving;
    at = first;
  }
}

uint64_t Saturated(Wide value) { return value > UINT64_MAX ? UINT64_MAX : static_cast<uint64_t>(value); }

}  // namespace

MidiVerdict MeasureMidi(const uint8_t* bytes, size_t size, uint64_t* micros) {
  if (bytes == nullptr || size < 14 || std::memcmp(bytes, "MThd", 4) != 0) return MidiVerdict::Malformed;
  const uint32_t headerLength = Be32(bytes + 4);
  if (headerLength < 6 || headerLength > size - 8) return MidiVerdict::Malformed;
  const uint16_t format = static_cast<uint16_t>((bytes[8] << 8) | bytes[9]);
  const uint16_t trackCount = static_cast<uint16_t>((bytes[10] << 8) | bytes[11]);
  const uint16_t division = static_cast<uint16_t>((bytes[12] << 8) | bytes[13]);
  if (format > 1 || trackCount == 0 || division == 0) return MidiVerdict::Malformed;

  // Times are kept multiplied by `divisor`, exact also past 2^64 (a hostile
  // file): ticks times `perTick`, the tempo over the ticks of a quarter note,
  // or with SMPTE frames (29 means 29.97) a fixed rate.
  const bool smpte = (division & 0x8000u) != 0;
  uint64_t perTick = DefaultMicrosPerQuarter;
  uint64_t divisor = division;
  if (smpte) {
    const int32_t fps = -static_cast<int8_t>(division >> 8);
    const uint32_t perFrame = division & 0xFFu;
    if (fps <= 0 || perFrame == 0) return MidiVerdict::Malformed;
    perTick = 100000000;  // microseconds in a hundred seconds
    divisor = static_cast<uint64_t>(fps == 29 ? 2997 : fps * 100) * perFrame;
  }

  uint32_t heapCount = 0;
  size_t at = 8 + static_cast<size_t>(headerLength);
  for (uint16_t t = 0; t < trackCount; ++t) {
    // Chunks other than tracks are skipped, as readers of the format must.
    for (;;) {
      if (size - at < 8) return MidiVerdict::Malformed;
      const uint32_t length = Be32(bytes + at + 4);
      if (length > size - at - 8) return MidiVerdict::Malformed;
      const bool track = std::memcmp(bytes + at, "MTrk", 4) == 0;
      Track cursor{bytes + at + 8, bytes + at + 8 + length, 0, 0};
      at += 8 + static_cast<size_t>(length);
      if (!track) continue;
      if (cursor.p < cursor.end) {
        if (!ReadDelta(cursor)) return MidiVerdict::Malformed;
        Tracks[heapCount] = cursor;
        Heap[heapCount] = static_cast<uint16_t>(heapCount);
        ++heapCount;
      }
      break;
    }
  }
  for (uint32_t i = heapCount / 2; i-- > 0;) SiftDown(heapCount, i);

  // Every event of every track, in time order, with the tempo in force.
  const Wide window = static_cast<Wide>(MidiShortestPlayMicros) * divisor;
  Wide elapsed = 0;  // up to segmentTick
  uint64_t segmentTick = 0;
  Wide last = 0;
  uint32_t events = 0;
  while (heapCount > 0) {
    Track& t = Tracks[Heap[0]];
    const Wide when = elapsed + static_cast<Wide>(t.tick - segmentTick) * perTick;
    if (events == MidiEventsMax) return MidiVerdict::TooManyEvents;
    Wide& ringSlot = RecentTimes[events % MidiEventsPerShortestPlayMax];
    if (events >= MidiEventsPerShortestPlayMax && when - ringSlot < window) return MidiVerdict::TooDense;
    ringSlot = when;
    ++events;
    last = when;

    bool tempoChange = false;
    uint32_t microsPerQuarter = 0;
    bool ends = false;
    if (!ReadEvent(t, &tempoChange, &microsPerQuarter, &ends)) return MidiVerdict::Malformed;
    if (tempoChange && !smpte) {
      elapsed = when;
      segmentTick = t.tick;
      perTick = microsPerQuarter;
    }
    if (ends || t.p >= t.end) {
      Heap[0] = Heap[--heapCount];
    } else if (!ReadDelta(t)) {
      return MidiVerdict::Malformed;
    }
    SiftDown(heapCount, 0);
  }
  *micros = Saturated(last / divisor);
  return MidiVerdict::Playable;
}

void PrepareSequencer() {
  // Far more than the game's own tunes and tracks take; a larger replacement
  // only takes its further pages when it opens.
  constexpr size_t TuneBytes = size_t{16} << 10;
  constexpr size_t TrackCount = 64;
  std::memset(FileBytes, 0, TuneBytes);
  std::memset(Tracks, 0, sizeof(Track) * TrackCount);
  std::memset(Heap, 0, sizeof(uint16_t) * TrackCount);
  std::memset(RecentTimes, 0, sizeof RecentTimes);
}

bool ReadMidiFile(const char* path, MidiTune* tune) {
  const size_t pathLength = path == nullptr ? 0 : std::strlen(path);
  std::FILE* file = OpenDataFile(path);
  if (file == nullptr) {
    SayTuneNotOpened(path, pathLength, "no readable regular file");
    return false;
  }
  const size_t size = std::fread(FileBytes, 1, sizeof FileBytes, file);
  // One byte more than the buffer holds means the file is too large.
  const bool readFailed = std::ferror(file) != 0;
  const bool tooLarge = !readFailed && std::fgetc(file) != EOF;
  const bool whole = !readFailed && !tooLarge && std::ferror(file) == 0;
  std::fclose(file);
  char why[128];
  if (!whole) {
    std::snprintf(why, sizeof why, "larger than %zu MiB", MidiFileMax >> 20);
    SayTuneNotOpened(path, pathLength, tooLarge ? why : "read error");
    return false;
  }
  uint64_t micros = 0;
  switch (MeasureMidi(FileBytes, size, &micros)) {
    case MidiVerdict::Playable:
      break;
    case MidiVerdict::Malformed:
      SayTuneNotOpened(path, pathLength, "not a well-formed standard MIDI file of format 0 or 1");
      return false;
    case MidiVerdict::TooManyEvents:
      std::snprintf(why, sizeof why, "more than %u events, too many to play in real time", MidiEventsMax);
      SayTuneNotOpened(path, pathLength, why);
      return false;
    case MidiVerdict::TooDense:
      std::snprintf(why, sizeof why, "more than %u events within %u ms, too many to play in real time",
                    MidiEventsPerShortestPlayMax, static_cast<uint32_t>(MidiShortestPlayMicros / 1000));
      SayTuneNotOpened(path, pathLength, why);
      return false;
  }
  *tune = MidiTune{FileBytes, size, micros < MidiShortestPlayMicros ? MidiShortestPlayMicros : micros};
  return true;
}

}  // namespace plat
