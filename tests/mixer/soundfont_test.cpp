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
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/plat_audio.h"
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

// What was said, less the disk output's own notice that it is in use.
std::string LessDiskNotice(const std::string& said) {
  std::string out;
  for (size_t at = 0, end = 0; at < said.size(); at = end) {
    end = std::min(said.find('\n', at), said.size() - 1) + 1;
    if (said.compare(at, 10, "CRITICAL: ") != 0) out += said.substr(at, end - at);
  }
  return out;
}

// Opens and plays `tune` to its end; what was mixed and what was said. With
// `heldRaw`, the output is already open, recording to that file, as the
// game's sound effects hold it all the run; else it opens for this tune.
Played Play(const std::string& tune, const std::string& heldRaw = "") {
  Played out{};
  const bool held = !heldRaw.empty();
  const std::string raw = held ? heldRaw : ::testing::TempDir() + "soundfont_" + std::to_string(getpid()) + ".raw";
  if (!held) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
  }
  std::error_code error;
  const uintmax_t mixedBefore = held ? std::filesystem::file_size(raw, error) : 0;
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
  out.said = LessDiskNotice(::testing::internal::GetCapturedStderr());
  if (std::FILE* f = std::fopen(raw.c_str(), "rb")) {
    std::fseek(f, error ? 0 : static_cast<long>(mixedBefore), SEEK_SET);
    int16_t buffer[8192];
    size_t got = 0;
    while ((got = std::fread(buffer, sizeof(int16_t), 8192, f)) > 0) {
      for (size_t i = 0; i < got; ++i) out.peak = std::max(out.peak, std::abs(static_cast<int32_t>(buffer[i])));
    }
    std::fclose(f);
  }
  if (!held) {
    std::remove(raw.c_str());
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_DISKAUDIODELAY");
  }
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

// `said` is `expected`, where a '*' stands for any words on its line (the
// synthesizer's own).
bool SaidAs(const std::string& said, const std::string& expected) {
  const size_t star = expected.find('*');
  if (star == std::string::npos) return said == expected;
  const size_t tail = expected.size() - star - 1;
  if (said.size() < star + tail) return false;
  const std::string words = said.substr(star, said.size() - star - tail);
  return said.compare(0, star, expected, 0, star) == 0 &&
         said.compare(said.size() - tail, tail, expected, star + 1, tail) == 0 && words.find('\n') == std::string::npos;
}

// 0, or the errno of the write that failed. Calls nothing but the system's.
int WriteText(const char* path, const std::string& text) {
  const int fd = open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  const int error = written ? 0 : errno != 0 ? errno : EIO;
  close(fd);
  return error;
}

// "ID ID 1": the user and group stay who they are.
struct IdMaps {
  std::string uid;
  std::string gid;
};

IdMaps OwnIds() {
  const std::string uid = std::to_string(getuid());
  const std::string gid = std::to_string(getgid());
  return {uid + " " + uid + " 1", gid + " " + gid + " 1"};
}

// This process in a mount namespace of its own where /proc is an empty
// folder. Single-threaded processes only, and safe in a child just forked.
// 0, or the errno of the step that failed: a machine may refuse a user
// namespace (many containers do).
int HideProc(const IdMaps& ids) {
  if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return errno;
  int error = WriteText("/proc/self/setgroups", "deny");
  if (error == 0) error = WriteText("/proc/self/uid_map", ids.uid);
  if (error == 0) error = WriteText("/proc/self/gid_map", ids.gid);
  if (error == 0 && mount("none", "/proc", "tmpfs", 0, nullptr) != 0) error = errno;
  return error;
}

// Whether this machine lets a process hide /proc: 0, or why not.
int ProcCannotBeHidden() {
  const IdMaps ids = OwnIds();
  const pid_t child = fork();
  if (child < 0) return errno;
  if (child == 0) _exit(HideProc(ids));
  int status = 0;
  if (waitpid(child, &status, 0) != child) return errno;
  return WIFEXITED(status) ? WEXITSTATUS(status) : ECHILD;
}

// Damage done to a soundfont in place, as a player's tool or a crash might.
enum class Damage { None, Presets, CutShort };

// The presets' chunk loses its name; the header and length stay right.
bool DoDamage(const std::string& path, Damage damage) {
  if (damage == Damage::None) return true;
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return false;
  if (damage == Damage::CutShort) return truncate(path.c_str(), static_cast<off_t>(size / 2)) == 0;
  std::FILE* f = std::fopen(path.c_str(), "r+b");
  if (f == nullptr) return false;
  std::string bytes(size, '\0');
  const bool read = std::fread(&bytes[0], 1, size, f) == size;
  const size_t at = bytes.find("phdr");
  const bool written = read && at != std::string::npos && std::fseek(f, static_cast<long>(at), SEEK_SET) == 0 &&
                       std::fwrite("XXXX", 1, 4, f) == 4;
  return std::fclose(f) == 0 && written;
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
  // heard, and stderr names the font with `why` ("": says nothing; a '*':
  // the synthesizer's words).
  Played PlayHeard(const std::string& font, const char* why, const std::string& heldRaw = "") {
    if (font == "-") {
      unsetenv("SHOOTER_SOUNDFONT");
    } else {
      setenv("SHOOTER_SOUNDFONT", font.c_str(), 1);
    }
    const Played p = Play(tune_, heldRaw);
    EXPECT_EQ(p.opened, plat::MciOk) << p.said;
    EXPECT_GT(p.peak, 1000) << "silent";
    EXPECT_TRUE(SaidAs(p.said, Refusal(font, why))) << p.said;
    EXPECT_EQ(p.said.find("/proc/self/fd"), std::string::npos) << p.said;
    return p;
  }
  static std::string Refusal(const std::string& font, const char* why) {
    return why[0] == '\0' ? "" :
        "shooter: SHOOTER_SOUNDFONT=" + font + ": " + why + "; the installed soundfont plays the music instead\n";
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
  midifix::Bytes grown = cut;
  grown.resize(113, 0);
  ASSERT_TRUE(midifix::WriteFile(dir_ + "grown.sf2", grown));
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
      {"a byte longer than its header says", dir_ + "grown.sf2", "a soundfont of another length than its header says"},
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

// A soundfont whose header and length are right but which the synthesizer
// refuses, from the start or once it is damaged while the game runs (between
// two tunes, the output held open as the game's sound effects hold it): it is
// named once by the player's path, never by the open file's, and the
// installed soundfont plays. In a folder whose name holds a space.
TEST_F(SoundFontTest, AnOverrideTheSynthesizerRefusesIsNamedOnceAndTheInstalledOnePlays) {
  const std::string installed = InstalledSoundFont(tune_);
  ASSERT_NE(installed, "") << "no installed soundfont (timgm6mb-soundfont)";
  const std::string font = dir_ + "sound fonts/own.sf2";
  std::filesystem::create_directories(dir_ + "sound fonts");
  const std::string raw = dir_ + "held.raw";
  const char* refused = "the synthesizer refuses it: *";
  const char* cut = "a soundfont of another length than its header says";
  const struct {
    const char* what;
    Damage before;   // done before the output opens
    Damage between;  // done between the first tune and the second
    const char* why;
  } cases[] = {
      {"presets broken before the game starts", Damage::Presets, Damage::None, refused},
      {"presets broken between two tunes", Damage::None, Damage::Presets, refused},
      {"cut short between two tunes", Damage::None, Damage::CutShort, cut},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::copy_file(installed, font, std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(DoDamage(font, c.before));
    setenv("SHOOTER_SOUNDFONT", font.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    ::testing::internal::CaptureStderr();
    const bool opened = plat::OpenAudio();
    const std::string saidAtOpen = LessDiskNotice(::testing::internal::GetCapturedStderr());
    ASSERT_TRUE(opened) << saidAtOpen;
    EXPECT_TRUE(SaidAs(saidAtOpen, Refusal(font, c.before == Damage::None ? "" : c.why))) << saidAtOpen;
    EXPECT_EQ(saidAtOpen.find("/proc/self/fd"), std::string::npos) << saidAtOpen;
    PlayHeard(font, "", raw);
    ASSERT_TRUE(DoDamage(font, c.between));
    PlayHeard(font, c.between == Damage::None ? "" : c.why, raw);
    PlayHeard(font, "", raw);
    plat::CloseAudio();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::remove(raw.c_str());
  }
}

// Without /proc the open file has no name to give the mixer, and its path
// would be opened again: the override is named on stderr and the installed
// soundfont plays. In a process of its own, where /proc is an empty folder.
TEST_F(SoundFontTest, WithoutProcTheOverrideIsNamedAndTheInstalledOnePlays) {
  if (const int refused = ProcCannotBeHidden()) {
    GTEST_SKIP() << "this machine refuses to hide /proc in a user namespace: " << std::strerror(refused);
  }
  // Passes the check of its header and length; the synthesizer would refuse it.
  ASSERT_TRUE(midifix::WriteFile(dir_ + "bare.sf2", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 's', 'f', 'b', 'k'}));
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (const int error = HideProc(OwnIds())) {
          std::fprintf(stderr, "cannot hide /proc: %s\n", std::strerror(error));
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
