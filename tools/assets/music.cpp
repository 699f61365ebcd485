#include <sstream>
#include <string>
#include <vector>

#include "tools/assets/audio.h"
#include "tools/assets/midi_writer.h"

namespace {

constexpr int kEighth = kTicksPerBeat / 2;
constexpr int kBar = kTicksPerBeat * 4;
constexpr int kDrums = 9;

// Note name such as "G#5" to a MIDI key (C4 = 60).
int keyOf(const std::string& name) {
  static const int kBase[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  int pc = kBase[name[0] - 'A'];
  size_t i = 1;
  if (i < name.size() && name[i] == '#') ++pc, ++i;
  if (i < name.size() && name[i] == 'b') --pc, ++i;
  return 12 * (std::stoi(name.substr(i)) + 1) + pc;
}

// A tune written as "E5/2 -/2 G#5/1": note (or rest) and its length in eighths.
int addLine(std::vector<NoteEvent>& out, int channel, int start, const std::string& line, int velocity,
            int transpose = 0, float legato = 0.9f) {
  std::istringstream in(line);
  std::string token;
  int t = start;
  while (in >> token) {
    size_t slash = token.find('/');
    int len = std::stoi(token.substr(slash + 1)) * kEighth;
    std::string name = token.substr(0, slash);
    if (name != "-") {
      int accent = (t % kBar == 0) ? 8 : 0;
      out.push_back({t, static_cast<int>(len * legato), channel, keyOf(name) + transpose, velocity + accent});
    }
    t += len;
  }
  return t;
}

struct Chord {
  int root;  // MIDI key of the root in the bass octave
  bool minor;
};

Chord chordOf(const std::string& name) {
  bool minor = name.size() > 1 && name.back() == 'm';
  return {keyOf(name.substr(0, minor ? name.size() - 1 : name.size()) + "2"), minor};
}

std::vector<Chord> progression(const std::string& names) {
  std::istringstream in(names);
  std::vector<Chord> out;
  std::string n;
  while (in >> n) out.push_back(chordOf(n));
  return out;
}

std::vector<int> triad(const Chord& c, int octaveUp) {
  int r = c.root + 12 * octaveUp;
  return {r, r + (c.minor ? 3 : 4), r + 7};
}

}  // namespace

// A driving A-minor theme at 150 beats a minute: intro, two tunes, both again with an arpeggio on top.
Bytes makeStageTheme() {
  const std::string intro = "Am Am F G";
  const std::string chordsA = "Am F G Em Am F G E";
  const std::string chordsB = "Dm Am G C Dm Am E E";
  const std::string tuneA =
      "A4/2 C5/1 E5/1 A5/3 G5/1 F5/2 E5/1 C5/1 A4/2 C5/2 D5/2 B4/1 G4/1 D5/2 G5/2 E5/6 -/2 "
      "A4/2 C5/1 E5/1 A5/2 B5/2 C6/2 B5/1 A5/1 F5/2 A5/2 B5/2 G5/1 D5/1 G5/2 B5/2 G#5/4 B5/2 E5/2";
  const std::string tuneB =
      "F5/3 E5/1 D5/2 A4/2 C5/3 B4/1 A4/2 E5/2 D5/2 G5/2 B4/2 D5/2 E5/6 G5/2 "
      "A5/3 G5/1 F5/2 D5/2 E5/3 D5/1 C5/2 A4/2 B4/2 E5/2 G#5/2 B5/2 E6/4 -/2 B5/1 G#5/1";

  std::vector<Chord> chords = progression(intro + " " + chordsA + " " + chordsB + " " + chordsA + " " + chordsB);
  const int bars = static_cast<int>(chords.size());

  // Channel volumes that leave the loudest bars (lead, harmony, arpeggio and a
  // crash together) about 10 dB below full scale through a General MIDI
  // soundfont: the explosion and the shot play on top of this tune, and their
  // peaks take the rest (sound_effects.cpp).
  MidiTrack lead{0, 81, 41, 64, {}};      // sawtooth lead
  MidiTrack harmony{1, 80, 31, 40, {}};   // square lead doubling the tune an octave down
  MidiTrack bass{2, 38, 49, 64, {}};      // synth bass
  MidiTrack pad{3, 89, 32, 88, {}};       // warm pad
  MidiTrack arp{4, 80, 28, 100, {}};      // square arpeggio
  MidiTrack drums{kDrums, 0, 50, 64, {}};

  int t = 4 * kBar;
  t = addLine(lead.notes, 0, t, tuneA, 96);
  t = addLine(lead.notes, 0, t, tuneB, 96);
  int second = t;
  t = addLine(lead.notes, 0, t, tuneA, 104);
  addLine(lead.notes, 0, t, tuneB, 104);
  addLine(harmony.notes, 1, second, tuneA, 70, -12);
  addLine(harmony.notes, 1, second + 8 * kBar, tuneB, 70, -12);

  for (int b = 0; b < bars; ++b) {
    const int bar = b * kBar;
    const Chord& c = chords[b];
    // Octave-jumping eighth-note bass, the engine of the piece.
    for (int e = 0; e < 8; ++e) {
      int key = c.root + ((e % 2) ? 12 : 0);
      if (e == 7 && b + 1 < bars) key = chords[b + 1].root + 12 - 2;
      bass.notes.push_back({bar + e * kEighth, kEighth - 30, 2, key, e % 2 ? 88 : 108});
    }
    for (int k : triad(c, 2)) pad.notes.push_back({bar, kBar - 20, 3, k, 64});
    if (b >= 20) {
      std::vector<int> tri = triad(c, 3);
      const int order[] = {0, 1, 2, 1};
      for (int s = 0; s < 16; ++s)
        arp.notes.push_back({bar + s * kEighth / 2, kEighth / 2 - 10, 4, tri[order[s % 4]] + (s >= 8 ? 12 : 0), 58 + (s % 4 == 0 ? 12 : 0)});
    }
    // Drums: kick on the beat and before beat 3, snare on 2 and 4, running hats, crash at each section.
    const bool fill = (b == 3 || b == 11 || b == 19 || b == 27 || b == 35);
    for (int e = 0; e < 8; ++e) drums.notes.push_back({bar + e * kEighth, 60, kDrums, e % 2 ? 42 : 44, e % 2 ? 60 : 80});
    for (int at : {0, 3, 4}) drums.notes.push_back({bar + at * kEighth, 120, kDrums, 36, 118});
    if (!fill) {
      drums.notes.push_back({bar + 2 * kEighth, 120, kDrums, 38, 110});
      drums.notes.push_back({bar + 6 * kEighth, 120, kDrums, 38, 110});
    } else {
      for (int s = 8; s < 16; ++s)
        drums.notes.push_back({bar + s * kEighth / 2, 60, kDrums, s < 12 ? 38 : (s < 14 ? 47 : 45), 84 + s * 2});
    }
    if (b % 8 == 4 || b == 0) drums.notes.push_back({bar, kBar / 2, kDrums, 49, 110});
  }
  return encodeMidi(150, {lead, harmony, bass, pad, arp, drums});
}

// A calm C-major piece at 80 beats a minute: piano arpeggios, strings and a flute tune.
Bytes makeEndingTheme() {
  const std::vector<Chord> chords =
      progression("C G Am F C G F C Am Em F C Dm G C C F G Em Am");
  const std::string tune =
      "E5/4 D5/2 C5/2 D5/6 G4/2 C5/4 B4/2 A4/2 A4/6 -/2 "
      "G4/2 C5/2 E5/2 G5/2 G5/3 F5/1 D5/4 C5/3 D5/1 E5/2 F5/2 E5/8 "
      "C5/3 B4/1 A4/4 B4/4 G4/4 A4/2 C5/2 F5/4 E5/6 C5/2 "
      "D5/2 E5/2 F5/2 A5/2 G5/3 F5/1 D5/4 E5/8 C5/8 "
      "A4/2 C5/2 F5/4 G5/3 F5/1 D5/4 E5/6 D5/2 C5/8";

  MidiTrack piano{0, 0, 96, 52, {}};
  MidiTrack strings{1, 48, 76, 76, {}};
  MidiTrack flute{2, 73, 90, 64, {}};
  MidiTrack bass{3, 32, 88, 64, {}};  // acoustic bass

  addLine(flute.notes, 2, 0, tune, 82, 0, 0.97f);
  for (size_t b = 0; b < chords.size(); ++b) {
    const int bar = static_cast<int>(b) * kBar;
    const Chord& c = chords[b];
    std::vector<int> up = triad(c, 1);
    const int pattern[] = {0, 1, 2, 3, 2, 1, 0, 1};
    for (int e = 0; e < 8; ++e) {
      int key = pattern[e] == 3 ? up[0] + 12 : up[pattern[e]];
      piano.notes.push_back({bar + e * kEighth, kEighth * 2, 0, key + 12, e == 0 ? 72 : 56});
    }
    for (int k : triad(c, 2)) strings.notes.push_back({bar, kBar - 10, 1, k, 54});
    bass.notes.push_back({bar, kBar / 2 - 20, 3, c.root + 12, 80});
    bass.notes.push_back({bar + kBar / 2, kBar / 2 - 20, 3, c.root + 19, 70});
  }
  return encodeMidi(80, {flute, piano, strings, bass});
}
