// Feeds arbitrary bytes to the MIDI reader; the sanitizers catch any read past
// the input. The reader keeps only scratch between calls: the same bytes
// give the same answer twice, and a refusal leaves the length alone.
#include <cstddef>
#include <cstdint>

#include "platform/common/midi_length.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint64_t first = 1;
  const plat::MidiVerdict verdict = plat::MeasureMidi(data, size, &first);
  uint64_t second = 1;
  if (plat::MeasureMidi(data, size, &second) != verdict || first != second) __builtin_trap();
  if (verdict != plat::MidiVerdict::Playable && first != 1) __builtin_trap();
  return 0;
}
