// Length of a standard MIDI file, from its tempo map and the time of its last
// event (the end-of-track mark included), so that its end can be announced
// when the last tick has played rather than when the synthesizer falls silent;
// and whether the synthesizer can play it in real time.
#pragma once
#include <cstddef>
#include <cstdint>

namespace plat {

// A play lasts at least this long: a shorter tune starts all its notes in a
// mix or two and would otherwise be restarted in every frame.
constexpr uint64_t MidiShortestPlayMicros = 1000000;

// What the synthesizer can take, far above the game's own tunes (about 2,700
// events, at most 80 within a second): it reads every event of a tune when
// the play starts, and it handles all the events due in a mix within that
// mix, holding the audio lock the game's frames wait for. Counted are the
// events of every track, in time order.
constexpr uint32_t MidiEventsMax = 65536;
constexpr uint32_t MidiEventsPerShortestPlayMax = 4096;

enum class MidiVerdict { Playable, Malformed, TooManyEvents, TooDense };

// Microseconds from the first tick to the last event, saturated at
// UINT64_MAX, when Playable; Malformed when the bytes are not a well-formed
// format 0 or 1 file.
MidiVerdict MeasureMidi(const uint8_t* bytes, size_t size, uint64_t* micros);

constexpr size_t MidiFileMax = 16u << 20;

struct MidiTune {
  const uint8_t* bytes;  // the reader's own buffer, unchanged until the next read
  size_t size;
  uint64_t playMicros;  // the length, at least MidiShortestPlayMicros
};

// Reads a tune whole, opened as every data file is; false, and the reason
// named on stderr, when it cannot be read whole, is larger than MidiFileMax,
// is not well formed or cannot be played in real time.
bool ReadMidiFile(const char* path, MidiTune* tune);

}  // namespace plat
