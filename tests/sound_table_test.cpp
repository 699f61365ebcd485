/*
 * Tests the zoSound sound table against the headless platform, which records error boxes, sound
 * operations and music commands instead of making sound. SetUp resets headless and audio state,
 * points the program directory at a per-test temp dir and writes two PCM waves into its SOUND
 * folder. Each test calls Start before loading anything. Results are checked through the last box
 * text and the op list, which OpsText renders as "op:slot:copy" words. TearDown releases sounds
 * and clears the table before it resets the headless state and deletes the dir.
 */
#include <unistd.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/zoSound.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "platform/plat_audio.h"
#include "platform/plat_system.h"
#include "tests/sound_wave_fixtures.h"

using namespace wavefix;
using plat::headless::SoundOp;
using plat::headless::SoundOps;

namespace {

// Every LoadObject failure box checked here is this prefix followed by a message, joined by Box.
const char BoxTitle[] = "エラー発生|zoSound::LoadObject : ";

class SoundTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::headless::Reset();
    plat::headless::ResetAudio();
    // Putting the process id in the dir name keeps test processes that run at the same time from
    // sharing files.
    dir_ = ::testing::TempDir() + "sound_table_" + std::to_string(::getpid()) + "/";
    std::filesystem::create_directories(dir_ + "SOUND");
    plat::headless::SetProgramDir(dir_);
    Write("SOUND/SHOT.WAV", PcmWave(1, 16, 200));
    Write("SOUND/BOM.WAV", PcmWave(2, 8, 300));
  }
  void TearDown() override {
    // Release runs while the table still holds the loaded slots, so it can stop and free their
    // copies before ClearTable empties the table.
    zoSound::Release();
    zoSound::ClearTable();
    plat::headless::ResetAudio();
    plat::headless::Reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  void Write(const std::string& name, const Bytes& bytes) {
    std::FILE* f = std::fopen((dir_ + name).c_str(), "wb");
    // An ASSERT inside a void helper returns only from Write, so the calling test still goes on.
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  void Start() {
    ASSERT_EQ(zoSound::Init(), 1);
    // Clearing after Init makes the first load land in slot 0, which every test below relies on.
    zoSound::ClearTable();
  }
  static std::string Box(const char* message) { return std::string(BoxTitle) + message; }
  // The ops after the first `skip`, as "op:slot:copy" words.
  static std::string OpsText(size_t skip = 0) {
    // Names is indexed by op.kind, so its order must match the SoundOp kind values.
    static const char* const Names[] = {"create", "stop", "rewind", "play", "release"};
    std::string out;
    // Passing the op count after loading as skip leaves only the ops recorded since then, for
    // example OpsText(loaded).
    for (size_t i = skip; i < SoundOps().size(); ++i) {
      const SoundOp& op = SoundOps()[i];
      if (!out.empty()) out += ' ';
      out += std::string(Names[op.kind]) + ":" + std::to_string(op.slot) + ":" + std::to_string(op.copy);
    }
    return out;
  }
  std::string dir_;
};

TEST_F(SoundTableTest, LoadsIntoFirstFreeSlotsWithTheirCopies) {
  Start();
  EXPECT_EQ(zoSound::LoadObject("SOUND/SHOT.WAV", 1), 0);
  // A negative count takes its magnitude, so -3 gives three copies, created as copies 0, 1 and 2
  // of slot 1. Counts of 10 and -10 are still accepted.
  EXPECT_EQ(zoSound::LoadObject("SOUND/BOM.WAV", -3), 1);
  EXPECT_EQ(SoundTable[1].copyCount, 3);
  EXPECT_STREQ(SoundTable[1].name, "SOUND/BOM.WAV");
  EXPECT_EQ(OpsText(), "create:0:0 create:1:0 create:1:1 create:1:2");
  EXPECT_EQ(zoSound::LoadObject("SOUND/SHOT.WAV", 10), 2);
  EXPECT_EQ(zoSound::LoadObject("SOUND/SHOT.WAV", -10), 3);
  EXPECT_EQ(SoundTable[3].copyCount, 10);
  EXPECT_TRUE(plat::headless::Boxes().empty());
}

TEST_F(SoundTableTest, CopyCountsAboveTenAreRefusedIncludingTheMostNegative) {
  Start();
  // Each of these has a magnitude above ten, including INT_MIN. Each must fail with its own box
  // and record no create op.
  for (int32_t copies : {11, -11, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(copies);
    EXPECT_EQ(zoSound::LoadObject("SOUND/SHOT.WAV", copies), -1);
    ASSERT_FALSE(plat::headless::Boxes().empty());
    EXPECT_EQ(plat::headless::Boxes().back(), Box("ミックス数が多過ぎます"));
  }
  EXPECT_EQ(plat::headless::Boxes().size(), 4u);
  EXPECT_TRUE(SoundOps().empty());
  EXPECT_EQ(zoSound::LoadObject("SOUND/SHOT.WAV", 1), 0);
}

TEST_F(SoundTableTest, SeventyFirstSoundIsRefused) {
  Start();
  // Slots fill in order, so load i returns i. The load after SoundSlotCount slots are taken
  // returns -1 and raises exactly one box.
  for (int32_t i = 0; i < SoundSlotCount; ++i) ASSERT_EQ(zoSound::LoadObject("SOUND/SHOT.WAV", 1), i);
  EXPECT_EQ(zoSound::LoadObject("SOUND/SHOT.WAV", 1), -1);
  ASSERT_EQ(plat::headless::Boxes().size(), 1u);
  EXPECT_EQ(plat::headless::Boxes()[0], Box("オブジェクト数が多過ぎます"));
}

TEST_F(SoundTableTest, UnreadableFilesLeaveTheSlotFree) {
  // A 14-byte fmt chunk, a file with no data chunk, a missing file and an empty name all fail with
  // the same not-found box.
  Bytes shortFmt = Riff({Chunk("fmt ", Bytes(14, 1)), Chunk("data", Samples(8))});
  Write("SOUND/SHORTFMT.WAV", shortFmt);
  Write("SOUND/NODATA.WAV", Riff({Chunk("fmt ", Fmt(1, 1, 8000, 8))}));
  Start();
  for (const char* name : {"SOUND/MISSING.WAV", "SOUND/SHORTFMT.WAV", "SOUND/NODATA.WAV", ""}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(zoSound::LoadObject(name, 1), -1);
    EXPECT_EQ(plat::headless::Boxes().back(), Box("WAVEリソースが見つかりません"));
    // After each failure slot 0 is still free.
    EXPECT_EQ(SoundTable[0].inUse, 0);
  }
  // A name that makes an over-long path is a file that cannot be found.
  const std::string longName(plat::MaxPathLength, 'a');
  EXPECT_EQ(zoSound::LoadObject(longName.c_str(), 1), -1);
  EXPECT_EQ(plat::headless::Boxes().back(), Box("WAVEリソースが見つかりません"));
  EXPECT_TRUE(SoundOps().empty());
  EXPECT_EQ(zoSound::LoadObject("SOUND/SHOT.WAV", 1), 0);
}

TEST_F(SoundTableTest, FormatTheDeviceCannotTakeFailsWithItsBox) {
  // The wave has format tag 2 and two extra 16-bit fields after the fmt body. Like the wave with
  // less than one frame, it is read but the device refuses it.
  Bytes adpcm = Fmt(2, 1, 22050, 4);
  Put16(adpcm, 2);
  Put16(adpcm, 0x1234);
  Write("SOUND/ADPCM.WAV", Riff({Chunk("fmt ", adpcm), Chunk("data", Samples(64))}));
  Write("SOUND/TINY.WAV", PcmWave(2, 16, 3));  // less than one frame
  Start();
  for (const char* name : {"SOUND/ADPCM.WAV", "SOUND/TINY.WAV"}) {
    EXPECT_EQ(zoSound::LoadObject(name, 2), -1);
    EXPECT_EQ(plat::headless::Boxes().back(), Box("サウンドバッファが生成できません"));
  }
  // The failed loads leave slot 0 unused, and its copyCount stays 1 rather than the 2 that was
  // asked for.
  EXPECT_EQ(SoundTable[0].inUse, 0);
  EXPECT_EQ(SoundTable[0].copyCount, 1);

  // With buffer creation set to fail, the load returns -1 and no buffer exists for slot 0, copy 0.
  plat::headless::AddFailure("sound-buffer");
  EXPECT_EQ(zoSound::LoadObject("SOUND/SHOT.WAV", 3), -1);
  EXPECT_EQ(plat::headless::Boxes().back(), Box("サウンドバッファが生成できません"));
  EXPECT_FALSE(plat::SoundBufferExists(0, 0));
}

TEST_F(SoundTableTest, OverlongNameLoadsButKeepsNoName) {
  // name30 is 30 characters and is stored whole. name31 is 31 characters: it takes slot 1 and
  // returns -1 with a box, but it leaves slot 1 in use with an empty name, so the next load gets
  // slot 2.
  const std::string name30 = "SOUND/" + std::string(24, 'A');
  const std::string name31 = name30 + "B";
  Write(name30, PcmWave(1, 8, 16));
  Write(name31, PcmWave(1, 8, 16));
  Start();
  EXPECT_EQ(zoSound::LoadObject(name30.c_str(), 1), 0);
  EXPECT_STREQ(SoundTable[0].name, name30.c_str());
  EXPECT_TRUE(plat::headless::Boxes().empty());
  EXPECT_EQ(zoSound::LoadObject(name31.c_str(), 1), -1);
  EXPECT_EQ(plat::headless::Boxes().back(), Box("ファイル名またはリソース名が長すぎます"));
  EXPECT_EQ(SoundTable[1].inUse, 1);
  EXPECT_STREQ(SoundTable[1].name, "");
  EXPECT_EQ(zoSound::LoadObject("SOUND/SHOT.WAV", 1), 2);
}

TEST_F(SoundTableTest, RoundRobinRestartsTheOldestCopy) {
  Start();
  const int32_t bom = zoSound::LoadObject("SOUND/BOM.WAV", 3);
  const size_t loaded = SoundOps().size();
  // With three copies, four plays go to copies 0, 1, 2 and then 0 again, each as stop, rewind,
  // play. After that nextCopy is 1.
  for (int32_t i = 0; i < 4; ++i) zoSound::Play(bom, -1);
  EXPECT_EQ(OpsText(loaded),
            "stop:0:0 rewind:0:0 play:0:0 stop:0:1 rewind:0:1 play:0:1 "
            "stop:0:2 rewind:0:2 play:0:2 stop:0:0 rewind:0:0 play:0:0");
  EXPECT_EQ(SoundTable[bom].nextCopy, 1);
  // A chosen copy plays that copy and leaves the turn alone.
  zoSound::Play(bom, 2);
  EXPECT_EQ(SoundOps().back().copy, 2);
  EXPECT_EQ(SoundTable[bom].nextCopy, 1);
}

TEST_F(SoundTableTest, OneCopyPlayedEveryFrameRestartsEachTime) {
  Start();
  const int32_t shot = zoSound::LoadObject("SOUND/SHOT.WAV", 1);
  const size_t loaded = SoundOps().size();
  // A single copy is restarted on every play, even while it may still be sounding.
  for (int32_t frame = 0; frame < 5; ++frame) zoSound::Play(shot, -1);
  std::string expected;
  for (int32_t frame = 0; frame < 5; ++frame) {
    expected += std::string(frame ? " " : "") + "stop:0:0 rewind:0:0 play:0:0";
  }
  EXPECT_EQ(OpsText(loaded), expected);
}

TEST_F(SoundTableTest, PlaysOfNothingDoNothing) {
  Write("SOUND/ZERO.WAV", PcmWave(1, 8, 16));
  Start();
  const int32_t shot = zoSound::LoadObject("SOUND/SHOT.WAV", 2);
  const int32_t zero = zoSound::LoadObject("SOUND/ZERO.WAV", 0);
  ASSERT_EQ(zero, 1);
  EXPECT_EQ(SoundTable[zero].copyCount, 0);
  const size_t loaded = SoundOps().size();
  const struct {
    int32_t sound, copy;
  } cases[] = {{-1, -1}, {-1, 0}, {SoundSlotCount, 0}, {INT_MIN, -1}, {INT_MAX, 0},
               {5, -1} /* free slot */, {shot, 2}, {shot, 10}, {shot, INT_MAX},
               {zero, -1}, {zero, 0}};
  for (const auto& c : cases) zoSound::Play(c.sound, c.copy);
  EXPECT_EQ(SoundOps().size(), loaded);
  EXPECT_EQ(SoundTable[zero].nextCopy, 0);
  zoSound::Play(shot, INT_MIN);  // any negative copy takes the turn
  EXPECT_EQ(OpsText(loaded), "stop:0:0 rewind:0:0 play:0:0");
}

TEST_F(SoundTableTest, SilentWithoutDeviceButMusicStillGoes) {
  // With the audio device failing, Init returns 0 and sound is disabled. Loads then return -1
  // without a box, even for 11 copies, so the disabled check comes before the copy-count check.
  // MIDI still sends its three music commands.
  plat::headless::AddFailure("audio");
  EXPECT_EQ(zoSound::Init(), 0);
  zoSound::ClearTable();
  EXPECT_EQ(SoundEnabled, 0);
  EXPECT_EQ(zoSound::LoadObject("SOUND/SHOT.WAV", 1), -1);
  EXPECT_EQ(zoSound::LoadObject("SOUND/SHOT.WAV", 11), -1);
  zoSound::Play(0, -1);
  zoSound::Release();
  EXPECT_TRUE(plat::headless::Boxes().empty());
  EXPECT_TRUE(SoundOps().empty());

  zoSound::InitMidi();
  zoSound::PlayMidi("MIDI/NONE.MID", 1);
  EXPECT_EQ(plat::headless::MusicCommands().size(), 3u);
  zoSound::StopMidi();
}

TEST_F(SoundTableTest, ReleaseStopsAndFreesEveryCopyOnce) {
  Start();
  zoSound::LoadObject("SOUND/SHOT.WAV", 1);
  zoSound::LoadObject("SOUND/BOM.WAV", 2);
  const size_t loaded = SoundOps().size();
  zoSound::Release();
  // Release stops and then frees each copy in slot order, closes audio and disables sound. The
  // later Play and Release record nothing, so six ops stay the total.
  EXPECT_EQ(OpsText(loaded), "stop:0:0 release:0:0 stop:1:0 release:1:0 stop:1:1 release:1:1");
  EXPECT_FALSE(plat::AudioOpen());
  EXPECT_EQ(SoundEnabled, 0);
  zoSound::Play(0, -1);
  zoSound::Release();
  EXPECT_EQ(SoundOps().size(), loaded + 6);
}

}  // namespace
