// The soundfont the music is played with: the player's SHOOTER_SOUNDFONT when
// it is one, else the installed one, and a word on stderr for each that
// cannot be used. Played through SDL's disk output, as fast as it goes.
#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_mixer.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/plat_music.h"
#include "platform/plat_window.h"
#include "tests/sound_midi_fixtures.h"

namespace {

struct Played {
  int32_t opened;  // the open's result
  int32_t peak;    // of the mix
  std::string said;
};

// Opens and plays `tune` to its end; what was mixed and what was said.
Played Play(const std::string& tune) {
  Played out{};
  const std::string raw = ::testing::TempDir() + "soundfont_" + std::to_string(getpid()) + ".raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);
  ::testing::internal::CaptureStderr();
  const std::string open = "open \"" + tune + "\" type sequencer alias midi";
  out.opened = plat::MciSendString(open.c_str(), nullptr, 0, false);
  if (out.opened == plat::MciOk) {
    plat::MciSendString("play midi notify", nullptr, 0, true);
    bool ended = false;
    const uint32_t start = SDL_GetTicks();
    while (!ended && SDL_GetTicks() - start < 5000) {
      plat::Message m{};
      plat::PollMusicEnd();
      while (plat::PeekMessage(&m)) ended = ended || m.kind == plat::MsgMciNotify;
      SDL_Delay(1);
    }
    plat::MciSendString("close midi", nullptr, 0, false);
  }
  // Less the disk output's own notice that it is in use.
  const std::string said = ::testing::internal::GetCapturedStderr();
  for (size_t at = 0, end = 0; at < said.size(); at = end) {
    end = std::min(said.find('\n', at), said.size() - 1) + 1;
    if (said.compare(at, 10, "CRITICAL: ") != 0) out.said += said.substr(at, end - at);
  }
  if (std::FILE* f = std::fopen(raw.c_str(), "rb")) {
    int16_t buffer[8192];
    size_t got = 0;
    while ((got = std::fread(buffer, sizeof(int16_t), 8192, f)) > 0) {
      for (size_t i = 0; i < got; ++i) out.peak = std::max(out.peak, std::abs(static_cast<int32_t>(buffer[i])));
    }
    std::fclose(f);
  }
  std::remove(raw.c_str());
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  unsetenv("SDL_DISKAUDIODELAY");
  return out;
}

class SoundFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = ::testing::TempDir() + "soundfont_" + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(dir_ + "folder.sf2");
    tune_ = dir_ + "TUNE.MID";
    ASSERT_TRUE(midifix::WriteFile(tune_, midifix::ShortTune(1.0)));
  }
  void TearDown() override {
    unsetenv("SHOOTER_SOUNDFONT");
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  std::string dir_;
  std::string tune_;
};

// One that cannot be used is named, and the installed soundfont plays: the
// music is heard all the same.
TEST_F(SoundFontTest, AnOverrideThatIsNoSoundFontIsNamedAndTheInstalledOnePlays) {
  ASSERT_TRUE(midifix::WriteFile(dir_ + "wave.sf2", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}));
  ASSERT_TRUE(midifix::WriteFile(dir_ + "riff.sf2", {'R', 'I', 'F', 'F'}));
  midifix::Bytes cut{'R', 'I', 'F', 'F', 104, 0, 0, 0, 's', 'f', 'b', 'k'};
  cut.resize(111, 0);
  ASSERT_TRUE(midifix::WriteFile(dir_ + "cut.sf2", cut));
  ASSERT_TRUE(midifix::WriteFile(dir_ + "empty.sf2", {}));
  ASSERT_EQ(mkfifo((dir_ + "fifo.sf2").c_str(), 0600), 0);
  const struct {
    const char* what;
    std::string font;  // "-": unset
    const char* why;   // "": nothing said
  } cases[] = {
      {"none named", "-", ""},
      {"named empty", "", ""},
      {"missing", dir_ + "none.sf2", "no readable regular file"},
      {"a folder", dir_ + "folder.sf2", "no readable regular file"},
      {"a FIFO", dir_ + "fifo.sf2", "no readable regular file"},
      {"empty", dir_ + "empty.sf2", "not a soundfont"},
      {"a RIFF file of another form", dir_ + "wave.sf2", "not a soundfont"},
      {"cut short in its header", dir_ + "riff.sf2", "not a soundfont"},
      {"a byte shorter than its header says", dir_ + "cut.sf2", "a soundfont of another length than its header says"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.font == "-") {
      unsetenv("SHOOTER_SOUNDFONT");
    } else {
      setenv("SHOOTER_SOUNDFONT", c.font.c_str(), 1);
    }
    const Played p = Play(tune_);
    EXPECT_EQ(p.opened, plat::MciOk) << p.said;
    EXPECT_GT(p.peak, 1000) << "silent";
    const std::string expected = c.why[0] == '\0' ? "" :
        "shooter: SHOOTER_SOUNDFONT=" + c.font + ": " + c.why + "; the installed soundfont plays the music instead\n";
    EXPECT_EQ(p.said, expected);
  }
}

// With no soundfont anywhere, stderr says so. In a process of its own: the
// mixer's default is taken once, when the device first opens.
TEST_F(SoundFontTest, NoSoundFontAtAllIsSaid) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        // The mixer's own way to name its fonts, forced over its default.
        setenv("SDL_SOUNDFONTS", (dir_ + "none.sf2").c_str(), 1);
        setenv("SDL_FORCE_SOUNDFONTS", "1", 1);
        const Played p = Play(tune_);
        std::fputs(p.said.c_str(), stderr);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0),
      "shooter: no soundfont found, so the music stays silent \\(install timgm6mb-soundfont, or name a soundfont "
      "file in SHOOTER_SOUNDFONT\\)\n");
}

}  // namespace
