// The stand-in asset generator: every file the game loads, in valid formats, the same bytes every run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tools/assets/asset_catalog.h"
#include "tools/assets/asset_maker.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened yields an empty vector, which the callers' size checks then reject.
Bytes readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Little-endian unsigned value of n bytes (n up to 4) at offset `at`, built from the last byte
// down. Bytes 36 00 00 00 give 54. b.at throws past the end.
std::uint32_t le(const Bytes& b, size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | b.at(at + i);
  return v;
}

// The same read in big-endian order, as MIDI uses: bytes 00 06 give 6.
std::uint32_t be(const Bytes& b, size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | b.at(at + i);
  return v;
}

struct Image {
  int width = 0, height = 0;
  Bytes rgb;  // top-down
  // No bounds check, so callers keep x below width and y below height.
  const std::uint8_t* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
  // Pure black is the key colour. A pixel counts as keyed only when all three channels are 0.
  bool key(int x, int y) const { return at(x, y)[0] == 0 && at(x, y)[1] == 0 && at(x, y)[2] == 0; }
};

// Checks the header of a 24-bit uncompressed bottom-up bitmap and returns its pixels.
Image decodeBmp(const Bytes& b, const std::string& name) {
  Image img;
  // A short buffer returns an empty Image before any fixed offset is read.
  EXPECT_GE(b.size(), 54u) << name;
  if (b.size() < 54) return img;
  EXPECT_EQ(b[0], 'B') << name;
  EXPECT_EQ(b[1], 'M') << name;
  // The offsets checked are: 2 for the file size, 10 for the pixel offset of 54 (a 14-byte file
  // header plus a 40-byte info header), 14 for the info header size, 26 for planes, 28 for bits
  // per pixel and 30 for compression.
  EXPECT_EQ(le(b, 2, 4), b.size()) << name;
  EXPECT_EQ(le(b, 10, 4), 54u) << name;
  EXPECT_EQ(le(b, 14, 4), 40u) << name;
  img.width = static_cast<int>(le(b, 18, 4));
  img.height = static_cast<int>(le(b, 22, 4));  // positive: bottom-up
  EXPECT_EQ(le(b, 26, 2), 1u) << name;
  EXPECT_EQ(le(b, 28, 2), 24u) << name;
  EXPECT_EQ(le(b, 30, 4), 0u) << name;
  // Rows are padded to a multiple of 4 bytes. A width of 5 gives 15 bytes, and (15+3)&~3 = 18.
  const size_t row = (static_cast<size_t>(img.width) * 3 + 3) & ~size_t{3};
  EXPECT_EQ(b.size(), 54 + row * img.height) << name;
  // Stops before the copy when the size does not match, so the loop never reads past b and the
  // caller sees an empty rgb.
  if (img.width <= 0 || img.height <= 0 || b.size() != 54 + row * img.height) return img;
  img.rgb.resize(static_cast<size_t>(img.width) * img.height * 3);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      // File rows run bottom-up and hold B,G,R. Picture row y is file row height-1-y, and the
      // channels are reversed into R,G,B.
      const std::uint8_t* p = &b[54 + (img.height - 1 - y) * row + x * 3];
      std::uint8_t* q = &img.rgb[(static_cast<size_t>(y) * img.width + x) * 3];
      q[0] = p[2], q[1] = p[1], q[2] = p[0];
    }
  return img;
}

class AssetMakerTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite. It clears any leftovers, then generates everything twice into a
  // and b under a folder named with the process id. Each run's error text is kept, and an empty
  // string means success, which every test asserts first.
  static void SetUpTestSuite() {
    base_ = fs::path(::testing::TempDir()) / ("asset_maker_" + std::to_string(::getpid()));
    fs::remove_all(base_);
    firstError_ = makeAssets((base_ / "a").string());
    secondError_ = makeAssets((base_ / "b").string());
  }
  static void TearDownTestSuite() { fs::remove_all(base_); }
  // Every check reads the first run's tree; b is read only when comparing bytes.
  static fs::path out(const std::string& rel) { return base_ / "a" / rel; }
  static Image picture(const std::string& rel) { return decodeBmp(readAll(out(rel)), rel); }

  static fs::path base_;
  static std::string firstError_, secondError_;
};

fs::path AssetMakerTest::base_;
std::string AssetMakerTest::firstError_, AssetMakerTest::secondError_;

TEST_F(AssetMakerTest, WritesExactlyTheCataloguedFilesAndNothingElse) {
  ASSERT_EQ(firstError_, "");
  ASSERT_EQ(secondError_, "");
  std::set<std::string> expected;
  // A set drops repeats. A catalogue with a path listed twice therefore leaves the set below 237
  // while the list is still 237.
  for (const PictureSize& p : pictureCatalog()) expected.insert(p.path);
  EXPECT_EQ(expected.size(), 237u);
  EXPECT_EQ(pictureCatalog().size(), 237u) << "a path is listed twice";
  for (const char* s : soundFiles()) expected.insert(s);
  for (const char* m : musicFiles()) expected.insert(m);
  std::set<std::string> found;
  // The files under a, as relative paths with forward slashes, must equal the expected set
  // exactly: a missing or extra file fails.
  for (const auto& e : fs::recursive_directory_iterator(base_ / "a"))
    if (e.is_regular_file()) found.insert(fs::relative(e.path(), base_ / "a").generic_string());
  EXPECT_EQ(found, expected);
  EXPECT_TRUE(expected.count("IMAGE/BACK/Kiti01.BMP"));
  EXPECT_TRUE(expected.count("IMAGE/VAL20w.BMP"));
}

TEST_F(AssetMakerTest, EveryPictureIsAValidBitmapOfTheListedSize) {
  ASSERT_EQ(firstError_, "");
  for (const PictureSize& p : pictureCatalog()) {
    // A picture that fails to decode has width and height 0 and fails here.
    Image img = picture(p.path);
    EXPECT_EQ(img.width, p.width) << p.path;
    EXPECT_EQ(img.height, p.height) << p.path;
  }
  // Sizes the game's source rectangles need.
  const struct {
    const char* path;
    int w, h;
  } kNeeded[] = {{"IMAGE/MYME1.BMP", 240, 70},         {"IMAGE/MYMY.BMP", 224, 80},
                 {"IMAGE/BOSS/BOSS71_3.BMP", 500, 400}, {"IMAGE/BOSS/BOS111.BMP", 480, 480},
                 {"IMAGE/MYRCL66G.BMP", 240, 280},      {"IMAGE/ZAKU/SZAK10.BMP", 240, 440},
                 {"IMAGE/BACK/BBACK8S.BMP", 360, 480},  {"IMAGE/VAL16241.BMP", 384, 16}};
  for (const auto& n : kNeeded) {
    Image img = picture(n.path);
    // These sizes are minimums only; a larger picture passes.
    EXPECT_GE(img.width, n.w) << n.path;
    EXPECT_GE(img.height, n.h) << n.path;
  }
}

TEST_F(AssetMakerTest, TwoRunsGiveTheSameBytes) {
  ASSERT_EQ(firstError_, "");
  // Each file is compared byte for byte with the same relative path under b. A file missing from b
  // reads as empty and fails. Files found only in b are not visited.
  for (const auto& e : fs::recursive_directory_iterator(base_ / "a")) {
    if (!e.is_regular_file()) continue;
    const fs::path rel = fs::relative(e.path(), base_ / "a");
    EXPECT_TRUE(readAll(e.path()) == readAll(base_ / "b" / rel)) << rel;
  }
}

TEST_F(AssetMakerTest, SpritesHaveTransparentSurroundsAndSolidBodies) {
  ASSERT_EQ(firstError_, "");
  const struct {
    const char* path;
    int cx, cy;  // a pixel inside the shape
  } kSprites[] = {{"IMAGE/MYME1.BMP", 210, 30},      {"IMAGE/BOSS/BOSS11.BMP", 220, 190},
                  {"IMAGE/BOSS/BOSS71.BMP", 250, 170}, {"IMAGE/ZAKU/SZAK1.BMP", 30, 30},
                  {"IMAGE/COIN1.BMP", 15, 15},       {"IMAGE/VALL301.BMP", 15, 15}};
  for (const auto& s : kSprites) {
    Image img = picture(s.path);
    ASSERT_FALSE(img.rgb.empty()) << s.path;
    // Both corners must be keyed and the given inner point must not, so the shape lies inside a
    // transparent margin.
    EXPECT_TRUE(img.key(0, 0)) << s.path;
    EXPECT_TRUE(img.key(img.width - 1, img.height - 1)) << s.path;
    EXPECT_FALSE(img.key(s.cx, s.cy)) << s.path;
  }
  // Full-screen pictures and the bottom backdrop are opaque: a black pixel would be a hole.
  for (const char* path : {"IMAGE/TITLEC.BMP", "IMAGE/LRCG1.BMP", "IMAGE/LRCG2.BMP", "IMAGE/BACK/BBACK8S.BMP"}) {
    Image img = picture(path);
    int holes = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) holes += img.key(x, y);
    EXPECT_EQ(holes, 0) << path;
  }
}

TEST_F(AssetMakerTest, BackdropTilesJoinTopToBottom) {
  ASSERT_EQ(firstError_, "");
  for (const char* path : {"IMAGE/BACK/BBACK8S.BMP", "IMAGE/BACK/BBACK1S.BMP", "IMAGE/BACK/BBACK2S.BMP",
                           "IMAGE/BACK/BBACK3S.BMP", "IMAGE/BACK/BBACK4S.BMP"}) {
    Image img = picture(path);
    ASSERT_EQ(img.height, 480) << path;
    // Sum of absolute channel differences between rows a and b across the full width.
    auto rowDiff = [&](int a, int b) {
      long sum = 0;
      for (int x = 0; x < img.width; ++x)
        for (int k = 0; k < 3; ++k) sum += std::abs(img.at(x, a)[k] - img.at(x, b)[k]);
      return sum;
    };
    long inside = 0;
    for (int y = 0; y + 1 < img.height; ++y) inside += rowDiff(y, y + 1);
    const double meanInside = static_cast<double>(inside) / (img.height - 1);
    // The wrap from the last row to the first may differ at most 3× the mean neighbouring-row
    // change, plus 400. With a mean of 1000, the limit is 3400. The 400 lets nearly flat pictures
    // pass.
    EXPECT_LE(rowDiff(img.height - 1, 0), 3 * meanInside + 400) << path;
  }
}

TEST_F(AssetMakerTest, DigitCellsAreFilledAndDistinct) {
  ASSERT_EQ(firstError_, "");
  // Cuts ten w×h cells, the d-th starting step*d pixels right of x0, flattened into RGB bytes.
  // Setting step equal to w gives adjacent cells.
  auto cells = [](const Image& img, int x0, int y0, int w, int h, int step) {
    std::vector<Bytes> out;
    for (int d = 0; d < 10; ++d) {
      Bytes cell;
      for (int y = y0; y < y0 + h; ++y)
        for (int x = x0 + step * d; x < x0 + step * d + w; ++x) cell.insert(cell.end(), img.at(x, y), img.at(x, y) + 3);
      out.push_back(cell);
    }
    return out;
  };
  const Image large = picture("IMAGE/SUJI09_2.BMP");
  const Image small = picture("IMAGE/MYMY.BMP");
  // Large digits are 20×25 cells from (0,0); small digits are 7×10 cells from (8,70). Each cell
  // needs a non-black byte and must differ from every other digit.
  for (const auto& digits : {cells(large, 0, 0, 20, 25, 20), cells(small, 8, 70, 7, 10, 7)}) {
    for (int d = 0; d < 10; ++d) {
      EXPECT_NE(digits[d], Bytes(digits[d].size(), 0)) << "digit " << d << " is empty";
      for (int e = d + 1; e < 10; ++e) EXPECT_NE(digits[d], digits[e]) << d << " looks like " << e;
    }
  }
  // The seven star columns are all lit.
  for (int k = 0; k < 7; ++k) {
    bool lit = false;
    // Star k is the column x = 140+3k over rows 70 to 79. One non-key pixel is enough to count it
    // as lit.
    for (int y = 70; y < 80; ++y) lit = lit || !small.key(140 + 3 * k, y);
    EXPECT_TRUE(lit) << "star " << k;
  }
}

TEST_F(AssetMakerTest, SoundsArePcmWaves) {
  ASSERT_EQ(firstError_, "");
  const struct {
    const char* path;
    double minSeconds, maxSeconds;
  } kSounds[] = {{"SOUND/SHOT.WAV", 0.1, 0.15}, {"SOUND/BOM.WAV", 0.6, 1.0}};
  for (const auto& s : kSounds) {
    const Bytes b = readAll(out(s.path));
    // The 44 bytes checked below are the fixed header. The RIFF size is the file size minus 8 and
    // the fmt chunk is 16 bytes. The data size is the file size minus 44, and 44100 bytes/s is
    // 22050 × a block of 2.
    ASSERT_GE(b.size(), 44u) << s.path;
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF") << s.path;
    EXPECT_EQ(le(b, 4, 4), b.size() - 8) << s.path;
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ") << s.path;
    EXPECT_EQ(le(b, 16, 4), 16u) << s.path;
    EXPECT_EQ(le(b, 20, 2), 1u) << s.path;      // PCM
    EXPECT_EQ(le(b, 22, 2), 1u) << s.path;      // mono
    EXPECT_EQ(le(b, 24, 4), 22050u) << s.path;  // rate
    EXPECT_EQ(le(b, 28, 4), 44100u) << s.path;  // bytes per second
    EXPECT_EQ(le(b, 32, 2), 2u) << s.path;
    EXPECT_EQ(le(b, 34, 2), 16u) << s.path;
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data") << s.path;
    EXPECT_EQ(le(b, 40, 4), b.size() - 44) << s.path;
    // Mono 16-bit samples take 2 bytes each. For example, 5292 data bytes give 0.12 s.
    const double seconds = (b.size() - 44) / 2.0 / 22050;
    EXPECT_GE(seconds, s.minSeconds) << s.path;
    EXPECT_LE(seconds, s.maxSeconds) << s.path;
    int loud = 0;
    // Each little-endian pair is read as a signed 16-bit sample. More than 100 samples must exceed
    // 3000 in magnitude.
    for (size_t i = 44; i + 1 < b.size(); i += 2) loud += std::abs(static_cast<std::int16_t>(le(b, i, 2))) > 3000;
    EXPECT_GT(loud, 100) << s.path << " is nearly silent";
  }
}

// Walks every track of a standard MIDI file; reports its length and what it found.
struct MidiSummary {
  int tracks = 0;
  int endsOfTrack = 0;
  int tempoEvents = 0;
  int drumNotes = 0;
  int programChanges = 0;
  // Length of the longest track, at the last tempo read.
  double seconds = 0;
  // Cleared by any structural mismatch. Counts gathered before it was cleared remain.
  bool parsedCleanly = true;
};

MidiSummary summariseMidi(const Bytes& b) {
  MidiSummary m;
  // The header must be "MThd" with length 6. Bytes 10–11 give the track count and bytes 12–13 the
  // ticks per beat.
  if (b.size() < 14 || std::string(b.begin(), b.begin() + 4) != "MThd" || be(b, 4, 4) != 6) return m.parsedCleanly = false, m;
  const int declared = static_cast<int>(be(b, 10, 2));
  const int division = static_cast<int>(be(b, 12, 2));
  // 500000 µs per beat is the MIDI default until a tempo event arrives.
  double microsPerBeat = 500000;
  std::uint32_t lastTick = 0;
  size_t pos = 14;
  while (pos + 8 <= b.size()) {
    if (std::string(b.begin() + pos, b.begin() + pos + 4) != "MTrk") return m.parsedCleanly = false, m;
    // A chunk is "MTrk", a 4-byte big-endian length, then events. `end` is the first byte after
    // the chunk.
    const size_t end = pos + 8 + be(b, pos + 4, 4);
    if (end > b.size()) return m.parsedCleanly = false, m;
    ++m.tracks;
    pos += 8;
    std::uint32_t tick = 0;
    std::uint8_t status = 0;
    bool ended = false;
    while (pos < end && !ended) {
      std::uint32_t delta = 0;
      // The delta is a variable-length number: 7 bits per byte, with the high bit set on every
      // byte but the last. 81 00 gives 128.
      do delta = (delta << 7) | (b[pos] & 0x7F);
      while (b[pos++] & 0x80);
      tick += delta;
      // A byte with the high bit clear is data, so the previous status applies again (running
      // status).
      if (b[pos] & 0x80) status = b[pos++];
      if (status == 0xF0 || status == 0xF7) return m.parsedCleanly = false, m;  // no system-exclusive expected
      if (status == 0xFF) {
        // A meta event is a type byte, a length byte and then data. Type 0x51 holds 3 bytes of µs
        // per beat; type 0x2F ends the track.
        const std::uint8_t type = b[pos], len = b[pos + 1];
        if (type == 0x51) ++m.tempoEvents, microsPerBeat = be(b, pos + 2, 3);
        if (type == 0x2F) ended = true, ++m.endsOfTrack;
        pos += 2 + len;
      } else {
        const int kind = status & 0xF0;
        if (kind == 0xC0) ++m.programChanges;
        if (kind == 0x90 && (status & 0x0F) == 9 && b[pos + 1] > 0) ++m.drumNotes;
        if (kind == 0x90 && b[pos + 1] > 127) m.parsedCleanly = false;
        // Program change and channel pressure carry one data byte; the others carry two. Channel 9
        // note-ons with non-zero velocity count as drum notes.
        pos += (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
      }
    }
    // End-of-track must arrive exactly at the chunk's declared end.
    if (!ended || pos != end) m.parsedCleanly = false;
    lastTick = std::max(lastTick, tick);
  }
  // The track count must match the header, and no bytes may follow the last chunk.
  if (m.tracks != declared || pos != b.size()) m.parsedCleanly = false;
  // Ticks divided by ticks per beat, times seconds per beat. 57600 ticks at 480 per beat and
  // 500000 µs give 120 beats of 0.5 s, which is 60 s.
  m.seconds = lastTick / static_cast<double>(division) * microsPerBeat / 1e6;
  return m;
}

TEST_F(AssetMakerTest, MusicIsStandardMidiOfAboutAMinute) {
  ASSERT_EQ(firstError_, "");
  const MidiSummary stage = summariseMidi(readAll(out("MIDI/QTMU1.MID")));
  const MidiSummary ending = summariseMidi(readAll(out("MIDI/QTMU8.MID")));
  for (const MidiSummary* m : {&stage, &ending}) {
    EXPECT_TRUE(m->parsedCleanly);
    EXPECT_GE(m->tracks, 3);
    EXPECT_EQ(m->endsOfTrack, m->tracks);
    // There must be exactly one tempo event, so the length computed with one tempo holds for the
    // whole piece.
    EXPECT_EQ(m->tempoEvents, 1);
    EXPECT_GE(m->programChanges, 2);
    EXPECT_GE(m->seconds, 40.0);
    EXPECT_LE(m->seconds, 80.0);
  }
  // Only the stage music is required to carry drums.
  EXPECT_GT(stage.drumNotes, 100);
}

}  // namespace
