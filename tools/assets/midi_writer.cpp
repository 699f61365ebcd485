/*
 * Builds a format 1 MIDI file in memory: a header, a tempo track, then one track per MidiTrack.
 * Each track is collected as events at absolute ticks, sorted, and turned into delta times by
 * appendTrack. Every track ends at the latest note-off of the whole song.
 */
#include "tools/assets/midi_writer.h"

#include <algorithm>

namespace {

// Variable-length quantity, 7 bits per byte with the most significant group first and the high bit
// set on all but the last byte: 200 becomes 81 48.
void putVarLen(Bytes& b, std::uint32_t v) {
  std::uint8_t buf[5];
  int n = 0;
  buf[n++] = v & 0x7F;
  while (v >>= 7) buf[n++] = static_cast<std::uint8_t>((v & 0x7F) | 0x80);
  while (n) b.push_back(buf[--n]);
}

struct RawEvent {
  int tick;
  int order;  // note-offs before note-ons at the same tick
  Bytes data;
};

void appendTrack(Bytes& file, std::vector<RawEvent> events, int endTick) {
  // stable_sort keeps equal tick and order in insertion order, so setup events stay ahead of notes
  // at tick 0.
  std::stable_sort(events.begin(), events.end(), [](const RawEvent& a, const RawEvent& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });
  Bytes body;
  int now = 0;
  for (const RawEvent& e : events) {
    putVarLen(body, static_cast<std::uint32_t>(e.tick - now));
    body.insert(body.end(), e.data.begin(), e.data.end());
    now = e.tick;
  }
  // Every track's end-of-track event falls at the same endTick, so all tracks have the same
  // length.
  putVarLen(body, static_cast<std::uint32_t>(std::max(0, endTick - now)));
  body.insert(body.end(), {0xFF, 0x2F, 0x00});
  putText(file, "MTrk");
  // The chunk length counts only the body, not the 8-byte chunk header.
  putBe32(file, static_cast<std::uint32_t>(body.size()));
  file.insert(file.end(), body.begin(), body.end());
}

}  // namespace

Bytes encodeMidi(int beatsPerMinute, const std::vector<MidiTrack>& tracks) {
  int endTick = 0;
  for (const MidiTrack& t : tracks)
    for (const NoteEvent& n : t.notes) endTick = std::max(endTick, n.tick + n.length);

  Bytes file;
  putText(file, "MThd");
  putBe32(file, 6);
  putBe16(file, 1);
  // The track count includes the tempo track.
  putBe16(file, static_cast<std::uint32_t>(tracks.size() + 1));
  putBe16(file, kTicksPerBeat);

  // At 150 beats a minute this gives 400000 microseconds per beat, stored as three big-endian
  // bytes; beatsPerMinute must be positive.
  const std::uint32_t microsPerBeat = 60000000u / static_cast<std::uint32_t>(beatsPerMinute);
  std::vector<RawEvent> tempo;
  tempo.push_back({0, 0, {0xFF, 0x51, 0x03, static_cast<std::uint8_t>(microsPerBeat >> 16),
                          static_cast<std::uint8_t>(microsPerBeat >> 8), static_cast<std::uint8_t>(microsPerBeat)}});
  tempo.push_back({0, 0, {0xFF, 0x58, 0x04, 4, 2, 24, 8}});  // 4/4
  appendTrack(file, tempo, endTick);

  for (const MidiTrack& t : tracks) {
    std::vector<RawEvent> ev;
    const std::uint8_t ch = static_cast<std::uint8_t>(t.channel & 0x0F);
    // The drum channel gets no program change.
    if (ch != 9) ev.push_back({0, 0, {static_cast<std::uint8_t>(0xC0 | ch), static_cast<std::uint8_t>(t.program)}});
    ev.push_back({0, 0, {static_cast<std::uint8_t>(0xB0 | ch), 7, static_cast<std::uint8_t>(t.volume)}});
    ev.push_back({0, 0, {static_cast<std::uint8_t>(0xB0 | ch), 10, static_cast<std::uint8_t>(t.pan)}});
    for (const NoteEvent& n : t.notes) {
      std::uint8_t key = static_cast<std::uint8_t>(std::clamp(n.key, 0, 127));
      std::uint8_t vel = static_cast<std::uint8_t>(std::clamp(n.velocity, 1, 127));
      std::uint8_t c = static_cast<std::uint8_t>(n.channel & 0x0F);
      // Note events use the note's own channel, not the track's; at the same tick, order 1 puts
      // note-offs before note-ons, so a repeated key is released before it is struck again.
      ev.push_back({n.tick, 2, {static_cast<std::uint8_t>(0x90 | c), key, vel}});
      ev.push_back({n.tick + n.length, 1, {static_cast<std::uint8_t>(0x80 | c), key, 64}});
    }
    appendTrack(file, ev, endTick);
  }
  return file;
}
