// The error box's picture: every line drawn where the layout says, exactly as
// the game's font renders it, nothing of the text lost but to a marked cut,
// and the whole box inside the room it was given.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/common/message_box_picture.h"
#include "platform/headless/headless.h"
#include "platform/plat_text.h"

namespace {

const char Title[] = "エラー発生";
const char FileLabel[] = "ファイル: ";
const char Ellipsis[] = "…";

class MessageBoxPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::headless::Reset();
    unsetenv("SHOOTER_FONT");
    plat::CloseFonts();
  }
  void TearDown() override {
    plat::CloseFonts();
    plat::headless::Reset();
  }
  std::unique_ptr<plat::MessageBoxPicture> box_ = std::make_unique<plat::MessageBoxPicture>();
};

// The lines of one part of the box, top to bottom.
std::vector<std::string> LinesOf(const plat::MessageBoxPicture& box, int32_t part) {
  std::vector<std::string> lines;
  for (int32_t i = 0; i < box.lineCount; ++i) {
    if (box.lines[i].part == part) lines.push_back(box.lines[i].text);
  }
  return lines;
}

std::string Joined(const plat::MessageBoxPicture& box, int32_t part) {
  std::string all;
  for (const std::string& line : LinesOf(box, part)) all += line;
  return all;
}

bool StartsWith(const std::string& s, const std::string& start) { return s.compare(0, start.size(), start) == 0; }
bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The colours a line is drawn in.
void LineColors(const plat::MessageBoxLine& line, uint32_t* background, uint32_t* ink) {
  *background = line.part == plat::BoxPartTitle    ? plat::BoxTitleColor
                : line.part == plat::BoxPartButton ? plat::BoxButtonColor
                                                   : plat::BoxBodyColor;
  *ink = line.part == plat::BoxPartTitle ? plat::BoxTitleTextColor : plat::BoxTextColor;
}

// Checks the line's pixels in the box against the same text rendered on its
// own, and that the text was not cut at the box's edge.
void ExpectLineDrawn(const plat::MessageBoxPicture& box, const plat::MessageBoxLine& line) {
  SCOPED_TRACE(std::string("line \"") + line.text + "\"");
  std::vector<uint8_t> coverage(2048 * 64);
  plat::TextMask mask{coverage.data(), 2048, 64, 0, 0};
  ASSERT_TRUE(plat::RenderText(plat::TextFaceGothic, box.textCell, 0, line.text, &mask));
  EXPECT_LE(line.x + mask.width, box.width - 1) << "cut at the right edge";
  EXPECT_LE(line.y + mask.height, box.height - 1) << "cut at the bottom";
  uint32_t background = 0, ink = 0;
  LineColors(line, &background, &ink);
  int32_t wrong = 0, inked = 0;
  for (int32_t row = 0; row < mask.height; ++row) {
    for (int32_t col = 0; col < mask.width; ++col) {
      const uint8_t c = coverage[row * mask.capacityWidth + col];
      const uint32_t want = c == 0 ? background : c == 255 ? ink : plat::BlendTextPixel(background, ink, c);
      const int32_t x = line.x + col, y = line.y + row;
      if (x >= box.width || y >= box.height || box.pixels[y * box.width + x] != want) ++wrong;
      inked += c > 0 ? 1 : 0;
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(inked, 0) << "the line shows";
}

TEST_F(MessageBoxPictureTest, EveryLineIsDrawnWholeInsideTheRoomGiven) {
  const std::string longPath = "/home/player/" + std::string(3000, 'd') + "/IMAGE/COIN1.BMP";
  std::string longMessage;
  for (int i = 0; i < 150; ++i) longMessage += "BMPファイルを読み込めません";
  const struct {
    const char* what;
    std::string text, subject;
    int32_t maxWidth, maxHeight;
    bool messageWhole, fileWhole;
  } cases[] = {
      {"a picture at 1024x768", "zoDraw::LoadObject : BMPファイルを読み込めません", "/tmp/g/IMAGE/COIN1.BMP",
       1024, 768, true, true},
      {"no file", "zoSystem::SetWait : ウェイトNoが範囲外です", "", 1024, 768, true, true},
      {"a path wider than the box", "zoSound::LoadObject : WAVEリソースが見つかりません",
       "/home/player/games/" + std::string(120, 'x') + "/SOUND/SHOT.WAV", 1024, 768, true, true},
      {"a path longer than the screen holds", "zoDraw::LoadObject : BMPファイルを読み込めません", longPath, 1024,
       768, true, false},
      {"a message longer than the screen holds", longMessage, "/tmp/g/IMAGE/COIN1.BMP", 1024, 768, false, true},
      {"both long in a small room", longMessage, longPath, 300, 220, false, false},
      {"a narrow room", "zoDraw::LoadObject : BMPファイルを読み込めません", "/tmp/g/IMAGE/COIN1.BMP", 300, 480,
       true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    plat::MessageBoxPicture& box = *box_;
    ASSERT_TRUE(plat::ComposeMessageBox(Title, c.text.c_str(), c.subject.c_str(), c.maxWidth, c.maxHeight, &box));
    EXPECT_LE(box.width, c.maxWidth);
    EXPECT_LE(box.height, c.maxHeight);
    EXPECT_GT(box.width, 0);
    EXPECT_GT(box.height, 0);

    EXPECT_EQ(Joined(box, plat::BoxPartTitle), Title);
    EXPECT_EQ(Joined(box, plat::BoxPartButton), "OK");
    const std::string message = Joined(box, plat::BoxPartMessage);
    if (c.messageWhole) {
      EXPECT_EQ(message, c.text);
    } else {
      ASSERT_TRUE(EndsWith(message, Ellipsis)) << message;
      EXPECT_TRUE(StartsWith(c.text, message.substr(0, message.size() - std::string(Ellipsis).size())));
      EXPECT_GT(message.size(), 20u);
    }
    const std::string file = Joined(box, plat::BoxPartFile);
    const std::string labelled = FileLabel + c.subject;
    if (c.subject.empty()) {
      EXPECT_EQ(file, "");
    } else if (c.fileWhole) {
      EXPECT_EQ(file, labelled);
    } else {
      // The start of the path gives way: the file's name stays.
      ASSERT_TRUE(StartsWith(file, Ellipsis)) << file;
      EXPECT_TRUE(EndsWith(labelled, file.substr(std::string(Ellipsis).size())));
      EXPECT_TRUE(EndsWith(file, "/IMAGE/COIN1.BMP"));
    }

    // Lines one under the other, none over the button, the button inside.
    int32_t below = 0;
    for (int32_t i = 0; i < box.lineCount; ++i) {
      const plat::MessageBoxLine& line = box.lines[i];
      if (line.part != plat::BoxPartButton) {
        EXPECT_GE(line.y, below) << line.text;
        below = line.y + box.textCell;
      }
      ExpectLineDrawn(box, line);
    }
    EXPECT_LE(below, box.buttonY);
    EXPECT_GE(box.buttonX, 0);
    EXPECT_LE(box.buttonX + box.buttonWidth, box.width);
    EXPECT_LE(box.buttonY + box.buttonHeight, box.height);
    EXPECT_EQ(box.pixels[(box.buttonY + 1) * box.width + box.buttonX + 1], plat::BoxButtonColor);
  }
}

// The width of a line as the box draws it.
int32_t TextWidth(int32_t cell, const std::string& text) {
  std::vector<uint8_t> coverage(4096 * 64);
  plat::TextMask mask{coverage.data(), 4096, 64, 0, 0};
  if (!plat::RenderText(plat::TextFaceGothic, cell, 0, text.c_str(), &mask)) return -1;
  return mask.width;
}

// A line too wide breaks after the last space or '/' in its second half: the
// space or slash ends the line, and the next line starts with what follows
// it, never with a space. With none in the second half, it breaks where full.
TEST_F(MessageBoxPictureTest, ALineBreaksAfterASpaceOrSlash) {
  const struct {
    const char* what;
    std::string text, subject;
    std::string fits;  // the longest start of the line that the room holds
    int32_t part;
    std::vector<std::string> lines;
  } cases[] = {
      {"a slash", "zoDraw::LoadObject : /home/player/games/shooter/IMAGE/COIN1.BMP", "",
       "zoDraw::LoadObject : /home/player/games/sho", plat::BoxPartMessage,
       {"zoDraw::LoadObject : /home/player/games/", "shooter/IMAGE/COIN1.BMP"}},
      {"a space", "zoSound::LoadObject : the sound file cannot be read at all", "",
       "zoSound::LoadObject : the sound file cannot b", plat::BoxPartMessage,
       {"zoSound::LoadObject : the sound file cannot ", "be read at all"}},
      {"full just at a slash", "zoDraw::LoadObject : /home/player/games/shooter/IMAGE/COIN1.BMP", "",
       "zoDraw::LoadObject : /home/player/games/", plat::BoxPartMessage,
       {"zoDraw::LoadObject : /home/player/games/", "shooter/IMAGE/COIN1.BMP"}},
      {"full before a space", "zoSound::LoadObject : the sound file cannot be read at all", "",
       "zoSound::LoadObject : the sound file cannot", plat::BoxPartMessage,
       {"zoSound::LoadObject : the sound file ", "cannot be read at all"}},
      {"a slash before a space", "zoDraw::LoadObject : cannot read /tmp/game/IMAGE now or later", "",
       "zoDraw::LoadObject : cannot read /tmp/game/IMAGE no", plat::BoxPartMessage,
       {"zoDraw::LoadObject : cannot read /tmp/game/IMAGE ", "now or later"}},
      {"a space before a slash", "zoDraw::LoadObject : cannot read /tmp/game/IMAGE/COIN1.BMP", "",
       "zoDraw::LoadObject : cannot read /tmp/game/IMAGE/CO", plat::BoxPartMessage,
       {"zoDraw::LoadObject : cannot read /tmp/game/IMAGE/", "COIN1.BMP"}},
      {"none in the second half", "zoDraw::LoadObject : ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ", "",
       "zoDraw::LoadObject : ABCDEFGHIJKLMNOPQRSTUVWXYZABC", plat::BoxPartMessage,
       {"zoDraw::LoadObject : ABCDEFGHIJKLMNOPQRSTUVWXYZABC", "DEFGHIJKLMNOPQRSTUVWXYZ"}},
      {"the file's path", "zoDraw::LoadObject : x", "/home/player/games/shooter/IMAGE/BOSS/BOSS71_1.BMP",
       std::string(FileLabel) + "/home/player/games/shooter/IMA", plat::BoxPartFile,
       {std::string(FileLabel) + "/home/player/games/shooter/", "IMAGE/BOSS/BOSS71_1.BMP"}},
  };
  plat::MessageBoxPicture& box = *box_;
  // The text's cell and the box's inset from either side, from a box in a
  // wide room.
  ASSERT_TRUE(plat::ComposeMessageBox(Title, "x", "", 1024, 768, &box));
  const int32_t cell = box.textCell;
  ASSERT_EQ(box.lines[1].part, plat::BoxPartMessage);
  const int32_t inset = box.lines[1].x;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string& whole = c.part == plat::BoxPartFile ? std::string(FileLabel) + c.subject : c.text;
    ASSERT_EQ(whole.compare(0, c.fits.size(), c.fits), 0);
    // The room holds `fits` and not one character more.
    const int32_t inner = TextWidth(cell, c.fits);
    ASSERT_LT(inner, TextWidth(cell, whole.substr(0, c.fits.size() + 1)));
    ASSERT_TRUE(plat::ComposeMessageBox(Title, c.text.c_str(), c.subject.c_str(), inner + 2 * inset, 768, &box));
    EXPECT_EQ(LinesOf(box, c.part), c.lines);
  }
}

// The box is as wide as its widest line needs (within the room), so a short
// message makes no screen-wide box and a long one uses the room.
TEST_F(MessageBoxPictureTest, WidthFollowsTheText) {
  plat::MessageBoxPicture& box = *box_;
  ASSERT_TRUE(plat::ComposeMessageBox(Title, "zoDraw::Screen : x", "", 1024, 768, &box));
  const int32_t shortWidth = box.width;
  ASSERT_TRUE(plat::ComposeMessageBox(Title, std::string(300, 'w').c_str(), "", 1024, 768, &box));
  EXPECT_LT(shortWidth, 400);
  EXPECT_GT(box.width, static_cast<int32_t>(plat::MessageBoxMaxWidth) - 24);
  EXPECT_LE(box.width, static_cast<int32_t>(plat::MessageBoxMaxWidth));
  EXPECT_GT(Joined(box, plat::BoxPartMessage).size(), 299u);
}

// A path keeps its underscores: the font cuts that glyph away at some sizes.
TEST_F(MessageBoxPictureTest, UnderscoresShow) {
  plat::MessageBoxPicture& box = *box_;
  const char path[] = "/games/my_games/IMAGE/COIN1.BMP";
  ASSERT_TRUE(plat::ComposeMessageBox(Title, "zoDraw::LoadObject : x", path, 1024, 768, &box));
  const plat::MessageBoxLine* file = nullptr;
  for (int32_t i = 0; i < box.lineCount; ++i) {
    if (box.lines[i].part == plat::BoxPartFile) file = &box.lines[i];
  }
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(file->text, FileLabel + std::string(path));
  // The box's pixels along the line differ from those of the same line with
  // a space in the underscore's place.
  plat::MessageBoxLine spaced = *file;
  std::string text = file->text;
  text[text.find('_')] = ' ';
  std::snprintf(spaced.text, sizeof spaced.text, "%s", text.c_str());
  std::vector<uint8_t> coverage(2048 * 64), spacedCoverage(2048 * 64);
  plat::TextMask mask{coverage.data(), 2048, 64, 0, 0}, spacedMask{spacedCoverage.data(), 2048, 64, 0, 0};
  ASSERT_TRUE(plat::RenderText(plat::TextFaceGothic, box.textCell, 0, file->text, &mask));
  ASSERT_TRUE(plat::RenderText(plat::TextFaceGothic, box.textCell, 0, spaced.text, &spacedMask));
  EXPECT_NE(coverage, spacedCoverage) << "no underscore drawn at cell " << box.textCell;
  ExpectLineDrawn(box, *file);
}

TEST_F(MessageBoxPictureTest, NoBoxWithoutAFontOrRoom) {
  plat::MessageBoxPicture& box = *box_;
  EXPECT_FALSE(plat::ComposeMessageBox(Title, "text", "file", 200, 768, &box));
  EXPECT_FALSE(plat::ComposeMessageBox(Title, "text", "file", 1024, 100, &box));
  EXPECT_TRUE(plat::ComposeMessageBox(Title, "text", "file", 1024, 768, &box));
  ASSERT_TRUE(plat::headless::AddFailure("fonts"));
  plat::CloseFonts();
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(plat::ComposeMessageBox(Title, "text", "file", 1024, 768, &box));
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(box.width, 0);
}

// A text pixel between the background and the ink, rounded to the nearest.
TEST_F(MessageBoxPictureTest, TextPixelsBlendRoundedToTheNearest) {
  const struct {
    uint32_t background, ink;
    uint8_t coverage;
    uint32_t want;
  } cases[] = {
      {0xF0F0F0, 0x000000, 0, 0xF0F0F0},   {0xF0F0F0, 0x000000, 255, 0x000000},
      {0xF0F0F0, 0x000000, 128, 0x787878},  // 240 - 120.47
      {0xF0F0F0, 0x000000, 1, 0xEFEFEF},    // 240 - 0.94
      {0x1F3F7F, 0xFFFFFF, 128, 0x8F9FBF},  // 31 + 112.4, 63 + 96.4, 127 + 64.25
      {0x1F3F7F, 0xFFFFFF, 2, 0x214180},    // 31 + 1.76, 63 + 1.51, 127 + 1.0
      {0x000000, 0xFF0080, 64, 0x400020},   // 64.0, 0, 32.1
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plat::BlendTextPixel(c.background, c.ink, c.coverage), c.want)
        << std::hex << c.background << " " << c.ink << " " << std::dec << int(c.coverage);
  }
}

}  // namespace
