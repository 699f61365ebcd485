// Length of a standard MIDI file, from its tempo map and the time of its last
// event (the end-of-track mark included), so that its end can be announced
// when the last tick has played rather than when the synthesizer falls silent.
#pragma once
#include <cstddef>
#include <cstdint>

namespace plat {

// Microseconds from the first tick to the last event; false when the bytes are
// not a well-formed format 0 or 1 file.
bool MidiLengthMicroseconds(const uint8_t* bytes, size_t size, uint64_t* micros);

// The same for a file, opened as every data file is; false when it cannot be
// read whole, is larger than MidiFileMax or is not well formed.
constexpr size_t MidiFileMax = 16u << 20;
bool MidiFileLengthMicroseconds(const char* path, uint64_t* micros);

}  // namespace plat
