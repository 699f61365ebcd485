#pragma once
#include <vector>

#include "tools/assets/byte_writer.h"

constexpr int kTicksPerBeat = 480;

struct NoteEvent {
  int tick;      // start, in ticks from the song's beginning
  int length;    // in ticks
  int channel;   // 0..15; 9 is the drum kit
  int key;       // MIDI note number
  int velocity;  // 1..127
};

struct MidiTrack {
  int channel = 0;
  int program = 0;  // General MIDI instrument, ignored on the drum channel
  int volume = 100;
  int pan = 64;
  std::vector<NoteEvent> notes;
};

// Standard MIDI file, format 1: a tempo track, then one track per part.
Bytes encodeMidi(int beatsPerMinute, const std::vector<MidiTrack>& tracks);
