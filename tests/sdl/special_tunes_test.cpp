// The real sequencer opens a tune only from a regular file: a FIFO, a device
// or a folder in its place fails at once, as a missing file does.
#include <gtest/gtest.h>
#include <stdlib.h>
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

}  // namespace
