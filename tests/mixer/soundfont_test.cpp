// The soundfont the music is played with: the player's SHOOTER_SOUNDFONT when
// it is one, else the installed one, and a word on stderr for each that
// cannot be used. Played through SDL's disk output, as fast as it goes.
#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_mixer.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/plat_music.h"
#include "platform/plat_window.h"
#include "tests/sound_midi_fixtures.h"

namespace {

struct Played {
  int32_t opened;  // the open's result
  int32_t peak;    // of the mix
  std::string said;
  std::string fonts;  // the mixer's soundfonts while it played (it forgets them when it closes)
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
    out.fonts = Mix_GetSoundFonts() == nullptr ? "" : Mix_GetSoundFonts();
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

// The file the mixer plays when nothing overrides it: the first of its list
// that is there. "" when there is none.
std::string InstalledSoundFont(const std::string& tune) {
  unsetenv("SHOOTER_SOUNDFONT");
  const std::string list = Play(tune).fonts;
  for (size_t at = 0; at < list.size();) {
    const size_t end = std::min(list.find_first_of(":;", at), list.size());
    const std::string path = list.substr(at, end - at);
    std::error_code error;
    if (!path.empty() && std::filesystem::is_regular_file(path, error)) return path;
    at = end + 1;
  }
  return "";
}

bool SameFile(const char* a, const char* b) {
  struct stat sa;
  struct stat sb;
  return a != nullptr && b != nullptr && stat(a, &sa) == 0 && stat(b, &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

bool WriteText(const char* path, const std::string& text) {
  const int fd = open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  return close(fd) == 0 && written;
}

// This process in a mount namespace of its own where /proc is an empty
// folder; the user stays who he is. Single-threaded processes only.
bool HideProc() {
  const std::string uid = std::to_string(getuid());
  const std::string gid = std::to_string(getgid());
  return unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && WriteText("/proc/self/setgroups", "deny") &&
         WriteText("/proc/self/uid_map", uid + " " + uid + " 1") &&
         WriteText("/proc/self/gid_map", gid + " " + gid + " 1") &&
         mount("none", "/proc", "tmpfs", 0, nullptr) == 0;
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
  // Plays the tune with SHOOTER_SOUNDFONT set to `font` ("-": unset): it is
  // heard, and stderr names the font with `why` ("": says nothing).
  Played PlayHeard(const std::string& font, const char* why) {
    if (font == "-") {
      unsetenv("SHOOTER_SOUNDFONT");
    } else {
      setenv("SHOOTER_SOUNDFONT", font.c_str(), 1);
    }
    const Played p = Play(tune_);
    EXPECT_EQ(p.opened, plat::MciOk) << p.said;
    EXPECT_GT(p.peak, 1000) << "silent";
    const std::string expected = why[0] == '\0' ? "" :
        "shooter: SHOOTER_SOUNDFONT=" + font + ": " + why + "; the installed soundfont plays the music instead\n";
    EXPECT_EQ(p.said, expected);
    return p;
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
    PlayHeard(c.font, c.why);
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

// The override is one file, whatever its name holds, and the mixer plays that
// very file: the name is never split at ':' or ';', nor opened again (a FIFO
// named as the first piece would hold the stage's start for ever).
TEST_F(SoundFontTest, AnOverrideIsOneFileWhateverItsNameHolds) {
  alarm(120);  // an open that waits on the FIFO ends the test here
  const std::string installed = InstalledSoundFont(tune_);
  ASSERT_NE(installed, "") << "no installed soundfont (timgm6mb-soundfont)";
  const std::string separators = dir_ + "GM;GS v1:2/x.sf2";
  const std::string afterFifo = dir_ + "fifo:/x.sf2";
  ASSERT_EQ(mkfifo((dir_ + "fifo").c_str(), 0600), 0);
  for (const std::string& font : {separators, afterFifo}) {
    std::filesystem::create_directories(std::filesystem::path(font).parent_path());
    ASSERT_TRUE(std::filesystem::copy_file(installed, font));
  }
  const struct {
    const char* what;
    std::string font;
    const char* why;  // "": the font itself plays
  } cases[] = {
      {"separators in the folder's name", separators, ""},
      {"a FIFO named as the part before ':'", afterFifo, ""},
      {"two soundfonts as a list", separators + ":" + afterFifo, "no readable regular file"},
      {"a soundfont and a FIFO as a list", separators + ";" + dir_ + "fifo", "no readable regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Played p = PlayHeard(c.font, c.why);
    if (c.why[0] == '\0') {
      // Still the open file's name: it stays open until the mixer next opens.
      EXPECT_EQ(p.fonts.find_first_of(":;"), std::string::npos) << p.fonts;
      EXPECT_TRUE(SameFile(p.fonts.c_str(), c.font.c_str())) << p.fonts;
    }
  }
  alarm(0);
}

// Without /proc the open file has no name to give the mixer, and its path
// would be opened again: the override is named on stderr and the installed
// soundfont plays. In a process of its own, where /proc is an empty folder.
TEST_F(SoundFontTest, WithoutProcTheOverrideIsNamedAndTheInstalledOnePlays) {
  // Passes the check; handed to the synthesizer it would leave the music silent.
  ASSERT_TRUE(midifix::WriteFile(dir_ + "bare.sf2", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 's', 'f', 'b', 'k'}));
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (!HideProc()) {
          std::fprintf(stderr, "cannot hide /proc: %s\n", std::strerror(errno));
          _exit(2);
        }
        setenv("SHOOTER_SOUNDFONT", (dir_ + "bare.sf2").c_str(), 1);
        const Played p = Play(tune_);
        std::fputs(p.said.c_str(), stderr);
        // Not exit: the leak checker of the sanitizer build needs /proc.
        _exit(p.opened == plat::MciOk && p.peak > 1000 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0),
      "shooter: SHOOTER_SOUNDFONT=[^\n]*/bare\\.sf2: its open file cannot be named to the synthesizer "
      "without /proc; the installed soundfont plays the music instead\n");
}

}  // namespace
