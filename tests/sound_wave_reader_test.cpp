/*
 * Runs small RIFF WAVE images, built in memory by the wavefix helpers, through two readers:
 * ReadWave on a memory WaveSource, then zoSound::ReadWaveFile on the same bytes written to a
 * temporary file. One table sets for each image whether reading should succeed and what sizes the
 * format and sample buffers must end with. Buffers and size outputs start out non-empty, so a zero
 * afterwards shows the reader cleared them on failure. Further tests check where fields sit in the
 * kept format block and how a missing file, a null path and a directory fail.
 */
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/wave_reader.h"
#include "engine/zoSound.h"
#include "tests/sound_wave_fixtures.h"

using namespace wavefix;

namespace {

// One table row; a row that must fail expects both sizes to be 0.
struct ReaderCase {
  const char* what;
  Bytes file;
  bool ok;
  size_t formatSize;  // expected when ok
  size_t dataSize;
};

// Tag 2 with 4 bits and one channel gives a block align of 1*4/8 = 0; the 16 base bytes, the count
// and its four bytes make the 22 that the table expects to be kept.
Bytes NonPcmFmt() {
  Bytes f = Fmt(2, 1, 22050, 4);
  Put16(f, 4);  // four extra bytes
  f.insert(f.end(), {0xA1, 0xA2, 0xA3, 0xA4});
  return f;
}

std::vector<ReaderCase> Cases() {
  const Bytes fmtMono8 = Fmt(1, 1, 11025, 8);
  const Bytes fmtStereo16 = Fmt(1, 2, 44100, 16);
  Bytes fmt14 = fmtStereo16;
  // Cut off before the bits field, so the block is too short for a format and must be rejected.
  fmt14.resize(14);
  // Non-PCM but with no count field after the 16 base bytes.
  Bytes nonPcmNoCount = Fmt(2, 1, 22050, 4);
  Bytes nonPcmShortExtra = Fmt(2, 1, 22050, 4);
  Put16(nonPcmShortExtra, 10);  // announces 10, carries 2
  nonPcmShortExtra.insert(nonPcmShortExtra.end(), {1, 2});
  // PCM with an explicit extra count of 0, 18 bytes in all.
  Bytes pcm18 = fmtStereo16;
  Put16(pcm18, 0);
  const Bytes data = Samples(64);

  // Untouched, this image is 12 + 24 (fmt) + 72 (data) = 108 bytes; cutting 10 leaves 98, so byte
  // 4 becomes 90 while the upper size bytes were already 0.
  Bytes truncated = Riff({Chunk("fmt ", fmtStereo16), Chunk("data", data)});
  truncated.resize(truncated.size() - 10);
  // RIFF size matches the shortened file, the "data" size does not.
  truncated[4] = static_cast<uint8_t>(truncated.size() - 8);

  // "data" claims 1000 bytes where 64 are present.
  Bytes dataPastEnd = Riff({Chunk("fmt ", fmtStereo16), Chunk("data", data, 1000)});
  // A size near 2^32, far beyond this roughly 100-byte image.
  Bytes dataHuge = Riff({Chunk("fmt ", fmtStereo16), Chunk("data", data, 0xFFFFFFF0u)});
  // The RIFF header claims 5000 bytes against a body of 100.
  Bytes riffPastEnd = Riff({Chunk("fmt ", fmtStereo16), Chunk("data", data)}, 5000);
  // The fmt size 0x7FFFFFFF reaches far past the end, hiding the "data" chunk behind it.
  Bytes fmtPastEnd = Riff({Chunk("fmt ", fmtStereo16, 0x7FFFFFFF), Chunk("data", data)});
  // A chunk in front of "data" that claims more than there is hides "data".
  Bytes skipPastEnd = Riff({Chunk("fmt ", fmtStereo16), Chunk("LIST", Samples(4), 0xFFFFFFFFu),
                            Chunk("data", data)});
  // The RIFF chunk ends 10 bytes into the samples; the file still holds them all.
  const size_t wholeBody = Riff({Chunk("fmt ", fmtStereo16), Chunk("data", data)}).size() - 8;
  // wholeBody is 100 here, so the RIFF size becomes 90.
  Bytes dataPastRiff = Riff({Chunk("fmt ", fmtStereo16), Chunk("data", data)}, wholeBody - 10);
  // Likewise for "fmt " placed last.
  Bytes fmtPastRiff = Riff({Chunk("data", data), Chunk("fmt ", fmtStereo16)}, wholeBody - 2);
  // "data" lying behind the RIFF chunk's end is not part of the wave.
  Bytes dataOutsideRiff = Riff({Chunk("fmt ", fmtStereo16)});
  // Riff sized its header over "WAVE" and the fmt chunk only, so this appended chunk lies after
  // the RIFF end.
  const Bytes tail = Chunk("data", data);
  dataOutsideRiff.insert(dataOutsideRiff.end(), tail.begin(), tail.end());

  // The mono 8-bit row has 33 samples, so Chunk adds a pad byte, yet 33 is expected: the pad is
  // not sample data.
  return {
      {"PCM mono 8 bit", Riff({Chunk("fmt ", fmtMono8), Chunk("data", Samples(33))}), true, 18, 33},
      {"PCM stereo 16 bit", Riff({Chunk("fmt ", fmtStereo16), Chunk("data", data)}), true, 18, 64},
      {"PCM mono 16 bit", PcmWave(1, 16, 40), true, 18, 40},
      {"PCM stereo 8 bit", PcmWave(2, 8, 40), true, 18, 40},
      {"PCM fmt of 18 bytes", Riff({Chunk("fmt ", pcm18), Chunk("data", data)}), true, 18, 64},
      {"non-PCM keeps extra bytes", Riff({Chunk("fmt ", NonPcmFmt()), Chunk("data", data)}), true, 22, 64},
      {"odd chunk before data", Riff({Chunk("fmt ", fmtStereo16), Chunk("junk", Samples(5)), Chunk("data", data)}), true, 18, 64},
      {"fmt after data", Riff({Chunk("data", data), Chunk("fmt ", fmtStereo16)}), true, 18, 64},
      {"empty data", Riff({Chunk("fmt ", fmtStereo16), Chunk("data", {})}), true, 18, 0},
      {"trailing bytes after RIFF", [&] { Bytes b = PcmWave(1, 8, 8); b.push_back(9); return b; }(), true, 18, 8},
      {"not RIFF", Riff({Chunk("fmt ", fmtStereo16), Chunk("data", data)}, -1, "WAVE", "RIFX"), false, 0, 0},
      {"not WAVE", Riff({Chunk("fmt ", fmtStereo16), Chunk("data", data)}, -1, "AVI "), false, 0, 0},
      {"fmt of 14 bytes", Riff({Chunk("fmt ", fmt14), Chunk("data", data)}), false, 0, 0},
      {"no fmt", Riff({Chunk("data", data)}), false, 0, 0},
      {"no data", Riff({Chunk("fmt ", fmtStereo16)}), false, 0, 0},
      {"non-PCM without extra count", Riff({Chunk("fmt ", nonPcmNoCount), Chunk("data", data)}), false, 0, 0},
      {"non-PCM extra bytes cut short", Riff({Chunk("fmt ", nonPcmShortExtra), Chunk("data", data)}), false, 0, 0},
      {"truncated data", truncated, false, 0, 0},
      {"data size past the end", dataPastEnd, false, 0, 0},
      {"4 GB data", dataHuge, false, 0, 0},
      {"RIFF size past the end", riffPastEnd, false, 0, 0},
      {"fmt size past the end", fmtPastEnd, false, 0, 0},
      {"skipped chunk past the end", skipPastEnd, false, 0, 0},
      {"data outside the RIFF chunk", dataOutsideRiff, false, 0, 0},
      {"data runs past the RIFF end, file holds it", dataPastRiff, false, 0, 0},
      {"fmt runs past the RIFF end, file holds it", fmtPastRiff, false, 0, 0},
      {"header only", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, false, 0, 0},
      {"shorter than a header", Bytes{'R', 'I', 'F', 'F', 4, 0}, false, 0, 0},
      {"empty file", Bytes{}, false, 0, 0},
  };
}

// The process id keeps test processes that run at the same time from sharing one file.
std::string TempPath(const char* name) {
  return ::testing::TempDir() + "sound_reader_" + std::to_string(::getpid()) + "_" + name;
}

// An ASSERT failure returns only from this helper, not from the calling test; "wb" truncates, so
// each case replaces the bytes of the one before.
void WriteFile(const std::string& path, const Bytes& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  if (!bytes.empty()) {
    EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  }
  std::fclose(f);
}

}  // namespace

// ReadWaveFile is expected to return 0 on success and 1 on failure, and to set the size outputs
// and resize both vectors the same way ReadWave does.
TEST(SoundWaveReader, TableOfFilesInMemoryAndOnDisk) {
  const std::string path = TempPath("case.wav");
  for (const ReaderCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> format{9}, data{9};
    const WaveSource memory{nullptr, c.file.data(), c.file.size()};
    EXPECT_EQ(ReadWave(memory, format, data), c.ok);
    EXPECT_EQ(format.size(), c.formatSize);
    EXPECT_EQ(data.size(), c.dataSize);

    WriteFile(path, c.file);
    uint32_t formatSize = 77, dataSize = 77;
    EXPECT_EQ(zoSound::ReadWaveFile(path.c_str(), format, formatSize, data, dataSize), c.ok ? 0 : 1);
    EXPECT_EQ(formatSize, c.formatSize);
    EXPECT_EQ(dataSize, c.dataSize);
    EXPECT_EQ(format.size(), c.formatSize);
    EXPECT_EQ(data.size(), c.dataSize);
  }
  std::remove(path.c_str());
}

// A 3-byte chunk, padded to 4, sits before "fmt " so the reader must step over an odd-sized chunk
// first.
TEST(SoundWaveReader, KeepsFormatFieldsSamplesAndExtraBytes) {
  const Bytes samples = Samples(64, 3);
  const Bytes file = Riff({Chunk("junk", Samples(3)), Chunk("fmt ", NonPcmFmt()), Chunk("data", samples)});
  std::vector<uint8_t> format, data;
  ASSERT_TRUE(ReadWave(WaveSource{nullptr, file.data(), file.size()}, format, data));
  ASSERT_EQ(format.size(), 22u);
  EXPECT_EQ(WaveU16(&format[0]), 2);       // tag
  EXPECT_EQ(WaveU32(&format[4]), 22050u);  // rate
  EXPECT_EQ(WaveU16(&format[16]), 4);      // extra count
  EXPECT_EQ(Bytes(format.begin() + 18, format.end()), (Bytes{0xA1, 0xA2, 0xA3, 0xA4}));
  EXPECT_EQ(data, samples);

  // PCM: the extra count is 0 even when the chunk carries more bytes.
  Bytes pcm = Fmt(1, 1, 8000, 8);
  // PCM block of 18 bytes whose count field says 5, with no bytes following it.
  Put16(pcm, 5);
  const Bytes file2 = Riff({Chunk("fmt ", pcm), Chunk("data", samples)});
  ASSERT_TRUE(ReadWave(WaveSource{nullptr, file2.data(), file2.size()}, format, data));
  EXPECT_EQ(format.size(), 18u);
  EXPECT_EQ(WaveU16(&format[16]), 0);
}

// A missing file must clear the outputs that started at 1 and 5.
TEST(SoundWaveReader, MissingFileAndNullPathFail) {
  std::vector<uint8_t> format{1}, data{1};
  uint32_t formatSize = 5, dataSize = 5;
  EXPECT_EQ(zoSound::ReadWaveFile("/nonexistent/dir/x.wav", format, formatSize, data, dataSize), 1);
  EXPECT_EQ(formatSize, 0u);
  EXPECT_EQ(dataSize, 0u);
  EXPECT_TRUE(format.empty());
  EXPECT_EQ(zoSound::ReadWaveFile(nullptr, format, formatSize, data, dataSize), 1);
  // A directory opens but is no wave.
  EXPECT_EQ(zoSound::ReadWaveFile(::testing::TempDir().c_str(), format, formatSize, data, dataSize), 1);
}
