// The real sequencer opens a tune only from a regular file: a FIFO, a device
// or a folder in its place fails at once, as a missing file does. It reads
// the file once, and refuses a tune the synthesizer cannot play in time.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/plat_music.h"
#include "tests/sound_midi_fixtures.h"

namespace {

int32_t Open(const std::string& path) {
  const std::string command = "open \"" + path + "\" type sequencer alias midi";
  return plat::MciSendString(command.c_str(), nullptr, 0, false);
}

TEST(SpecialTunes, OnlyARegularFileOpens) {
  alarm(30);  // a read that waits on a FIFO ends the test here
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  char pattern[] = "/tmp/shooter-tunes-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  const struct {
    const char* what;
    std::function<int(const std::string&)> plant;
    int32_t result;
  } cases[] = {
      {"missing", [](const std::string&) { return 0; }, plat::MciErrCannotOpen},
      {"a FIFO", [](const std::string& p) { return mkfifo(p.c_str(), 0600); }, plat::MciErrCannotOpen},
      {"a link to /dev/zero", [](const std::string& p) { return symlink("/dev/zero", p.c_str()); },
       plat::MciErrCannotOpen},
      {"a link to /dev/null", [](const std::string& p) { return symlink("/dev/null", p.c_str()); },
       plat::MciErrCannotOpen},
      {"a folder", [](const std::string& p) { return mkdir(p.c_str(), 0700); }, plat::MciErrCannotOpen},
      {"a tune", [](const std::string& p) { return midifix::WriteFile(p, midifix::ShortTune(0.5)) ? 0 : -1; },
       plat::MciOk},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir + "/TUNE" + std::to_string(n++) + ".MID";
    ASSERT_EQ(c.plant(path), 0);
    EXPECT_EQ(Open(path), c.result) << (c.result == plat::MciOk ? "no soundfont for the mixer?" : "");
    if (c.result == plat::MciOk) {
      EXPECT_EQ(plat::MciSendString("close midi", nullptr, 0, false), plat::MciOk);
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  alarm(0);
}

// A tune plays from a folder whose name holds quotation marks, as pictures
// load from it; one that does not open is named with the reason.
TEST(SpecialTunes, QuotationMarksInTheFolderAreThePathsOwn) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  char pattern[] = "/tmp/shooter-tunes-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = std::string(pattern) + "/dir with \"quote\" type sequencer alias midi";
  ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
  ASSERT_TRUE(midifix::WriteFile(dir + "/QTMU1.MID", midifix::ShortTune(0.5)));
  EXPECT_EQ(Open(dir + "/QTMU1.MID"), plat::MciOk) << "no soundfont for the mixer?";
  EXPECT_EQ(plat::MciSendString("play midi", nullptr, 0, false), plat::MciOk);
  char mode[32] = {};
  EXPECT_EQ(plat::MciSendString("status midi mode", mode, sizeof mode, false), plat::MciOk);
  EXPECT_STREQ(mode, "playing");
  EXPECT_EQ(plat::MciSendString("close midi", nullptr, 0, false), plat::MciOk);

  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Open(dir + "/NONE.MID"), plat::MciErrCannotOpen);
  EXPECT_EQ(Open(dir + "/NONE.MID"), plat::MciErrCannotOpen);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "music " + dir + "/NONE.MID: not opened: no readable regular file\n");
  std::error_code ignored;
  std::filesystem::remove_all(pattern, ignored);
}

// What the sequencer hands the synthesizer is what it read and measured: a
// file swapped in after that read (a FIFO that would block) is never opened.
TEST(SpecialTunes, TheFileIsOpenedOnce) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::string path = ::testing::TempDir() + "special_tunes_once_" + std::to_string(getpid()) + ".mid";
  ASSERT_TRUE(midifix::WriteFile(path, midifix::ShortTune(1.2)));
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  // Closes too: two opens in a row would be merged into one event.
  ASSERT_GE(inotify_add_watch(watch, path.c_str(), IN_OPEN | IN_CLOSE), 0);
  EXPECT_EQ(Open(path), plat::MciOk) << "no soundfont for the mixer?";
  EXPECT_EQ(plat::MciSendString("play midi", nullptr, 0, false), plat::MciOk);
  int32_t opens = 0;
  alignas(inotify_event) char events[4096];
  ssize_t got = 0;
  while ((got = read(watch, events, sizeof events)) > 0) {
    for (ssize_t at = 0; at < got;) {
      const auto* e = reinterpret_cast<const inotify_event*>(events + at);
      if (e->mask & IN_OPEN) ++opens;
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
  }
  close(watch);
  EXPECT_EQ(plat::MciSendString("close midi", nullptr, 0, false), plat::MciOk);
  std::remove(path.c_str());
  EXPECT_EQ(opens, 1);
}

// Too many notes at once for the synthesizer: refused when it opens, named on
// stderr, and nothing is played.
TEST(SpecialTunes, ATuneTooDenseToPlayIsRefusedAndNamed) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::string path = ::testing::TempDir() + "special_tunes_dense_" + std::to_string(getpid()) + ".mid";
  ASSERT_TRUE(midifix::WriteFile(path, midifix::NotesAtOnce(300000)));
  ::testing::internal::CaptureStderr();
  const int32_t opened = Open(path);
  const std::string said = ::testing::internal::GetCapturedStderr();
  if (opened == plat::MciOk) plat::MciSendString("close midi", nullptr, 0, false);
  std::remove(path.c_str());
  EXPECT_EQ(opened, plat::MciErrCannotOpen);
  EXPECT_NE(said.find("music " + path + ": "), std::string::npos) << said;
  EXPECT_NE(said.find("real time"), std::string::npos) << said;
}

}  // namespace
