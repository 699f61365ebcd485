// A data file is read only when it is a regular file: a FIFO, a device or a
// folder in the place of a picture, a sound, a tune or the user's font is
// refused at once and reported exactly as a missing file is.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "engine/zoDraw.h"
#include "engine/zoSound.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "platform/plat_text.h"
#include "tests/draw_fixtures.h"

namespace {

class DataFilesTest : public drawtest::DisplayTest {
 protected:
  void SetUp() override {
    // A read that waits on a FIFO ends the test here instead of hanging it.
    alarm(30);
    DisplayTest::SetUp();
    const char* font = std::getenv("SHOOTER_FONT");
    savedFont_ = font != nullptr ? font : "";
    hadFont_ = font != nullptr;
  }
  void TearDown() override {
    if (hadFont_) setenv("SHOOTER_FONT", savedFont_.c_str(), 1);
    else unsetenv("SHOOTER_FONT");
    plat::CloseFonts();
    DisplayTest::TearDown();
    alarm(0);
  }

  // What the game does with the four files in place: handles, boxes, the
  // sequencer's answer to the open, what stderr says of the font.
  std::string Outcome() {
    std::string out;
    Start();
    out += "picture " + std::to_string(zoDraw::LoadObject("IMAGE/TITLEC.BMP", 2)) + "\n";
    out += "sound " + std::to_string(zoSound::LoadObject("SOUND/SHOT.WAV", 1)) + "\n";
    for (const std::string& box : BoxTexts()) out += "box " + box + "\n";
    zoSound::PlayMidi("MIDI/QTMU1.MID", 1);
    const auto& commands = plat::headless::MusicCommands();
    out += "tune open " + (commands.empty() ? std::string("not sent") : std::to_string(commands[0].result)) + "\n";

    setenv("SHOOTER_FONT", (dir_ + "/FONT.TTF").c_str(), 1);
    plat::CloseFonts();
    ::testing::internal::CaptureStderr();
    plat::OpenFonts(12);
    out += "font " + ::testing::internal::GetCapturedStderr();
    static uint8_t coverage[256 * 16];
    plat::TextMask mask = {coverage, 256, 16, 0, 0};
    out += plat::RenderText(plat::TextFaceGothic, 12, 0, "スタッフ", &mask) ? "line printed\n" : "no line\n";
    for (size_t at = out.find(dir_); at != std::string::npos; at = out.find(dir_)) out.replace(at, dir_.size(), "DIR");
    return out;
  }

  std::string savedFont_;
  bool hadFont_ = false;
};

TEST_F(DataFilesTest, AnythingButARegularFileIsTakenForAMissingOne) {
  const std::string missing = Outcome();
  EXPECT_EQ(missing,
            "picture 0\n"
            "sound -1\n"
            "box zoDraw::LoadObject : BMPファイルを読み込めません\n"
            "box zoSound::LoadObject : WAVEリソースが見つかりません\n"
            "tune open 4\n"
            "font shooter: SHOOTER_FONT=DIR/FONT.TTF: no readable regular file; the installed fonts are used instead\n"
            "line printed\n")
      << "no Japanese font installed? (scripts/setup.sh installs fonts-ipafont-gothic)";

  const struct {
    const char* what;
    std::function<int(const std::string&)> plant;
  } kinds[] = {
      {"a FIFO", [](const std::string& path) { return mkfifo(path.c_str(), 0600); }},
      {"a link to /dev/zero", [](const std::string& path) { return symlink("/dev/zero", path.c_str()); }},
      {"a link to /dev/null", [](const std::string& path) { return symlink("/dev/null", path.c_str()); }},
      {"a folder", [](const std::string& path) { return mkdir(path.c_str(), 0700); }},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.what);
    // A fresh platform and folder for each kind.
    TearDown();
    SetUp();
    for (const char* folder : {"/IMAGE", "/SOUND", "/MIDI"}) ASSERT_EQ(mkdir((dir_ + folder).c_str(), 0700), 0);
    for (const char* file : {"/IMAGE/TITLEC.BMP", "/SOUND/SHOT.WAV", "/MIDI/QTMU1.MID", "/FONT.TTF"}) {
      ASSERT_EQ(kind.plant(dir_ + file), 0) << file;
    }
    EXPECT_EQ(Outcome(), missing);
  }
}

}  // namespace
