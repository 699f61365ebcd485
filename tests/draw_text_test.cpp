// Credit lines: white text on a navy band as high as the text, drawn outside
// the play field too, clipped only by the back buffer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/zoDraw.h"
#include "platform/plat_text.h"
#include "tests/draw_fixtures.h"

namespace {

using drawtest::DisplayTest;

constexpr uint32_t Navy = 0x000080;   // RGB(0, 0, 128)
constexpr uint32_t Marker = 0x00AA00;

class TextTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    plat::headless::SetEventSink([this](const std::string& line) { events_.push_back(line); });
    Start();
    FillBackBuffer(Marker);
  }

  static void CreditLine(int32_t x, int32_t y, const char* text, int32_t face = 1) {
    zoDraw::CreateTextFont(face, 12, 0, 0, 0, 0);
    zoDraw::SetTextColors(0xFFFFFF, 0x800000, 0);
    zoDraw::PrintText(x, y, text);
    zoDraw::ReleaseTextFont();
  }

  // The box of pixels that are no longer the marker colour.
  struct Box {
    int32_t left = 640, top = 480, right = -1, bottom = -1;
    int32_t white = 0, navy = 0, other = 0;
  };
  static Box Changed() {
    Box b;
    for (int32_t y = 0; y < 480; ++y) {
      for (int32_t x = 0; x < 640; ++x) {
        const uint32_t p = Pixel(x, y);
        if (p == Marker) continue;
        if (x < b.left) b.left = x;
        if (y < b.top) b.top = y;
        if (x + 1 > b.right) b.right = x + 1;
        if (y + 1 > b.bottom) b.bottom = y + 1;
        if (p == 0xFFFFFF) ++b.white;
        else if (p == Navy) ++b.navy;
        else ++b.other;
      }
    }
    return b;
  }

  static bool FontAvailable() {
    static uint8_t cov[64 * 16];
    plat::TextMask mask = {cov, 64, 16, 0, 0};
    return plat::RenderText(plat::TextFaceGothic, 12, 0, "あ", &mask);
  }

  std::vector<std::string> events_;
};

TEST_F(TextTest, CreditLineIsWhiteOnANavyBandOutsideThePlayField) {
  CreditLine(20, 180, "スタッフ STAFF");
  ASSERT_EQ(events_.size(), 1u);
  EXPECT_EQ(events_[0], "event=text x=20 y=180 text=\"スタッフ STAFF\"");
  ASSERT_TRUE(FontAvailable()) << "no Japanese font installed (scripts/setup.sh installs fonts-ipafont-gothic)";
  const Box b = Changed();
  EXPECT_EQ(b.left, 20) << "the play field starts at 140; text ignores the clip";
  EXPECT_EQ(b.top, 180);
  EXPECT_EQ(b.bottom - b.top, 12) << "the band is as high as the 12-pixel text";
  EXPECT_GT(b.right - b.left, 4 * 10);
  EXPECT_GT(b.white, 20);
  EXPECT_GT(b.navy, b.white);
  // Every changed pixel inside the band's box: navy, white or a shade between.
  EXPECT_EQ(b.white + b.navy + b.other, (b.right - b.left) * (b.bottom - b.top));
}

// Each shade of an edge is the colour nearest to its coverage's share of the
// way from what lies under the text to the text's colour, channel by channel:
// on the navy band, and with a transparent back over the picture below.
TEST_F(TextTest, EdgePixelsAreTheNearestShadeOfTheirCoverage) {
  ASSERT_TRUE(FontAvailable()) << "no Japanese font installed (scripts/setup.sh installs fonts-ipafont-gothic)";
  const char* text = "スタッフ STAFF 標準";
  static uint8_t cov[640 * 16];
  plat::TextMask mask = {cov, 640, 16, 0, 0};
  ASSERT_TRUE(plat::RenderText(plat::TextFaceGothic, 12, 0, text, &mask));
  const struct {
    const char* name;
    uint32_t back;   // COLORREF
    int32_t transparent;
    uint32_t under;  // RGB under each pixel
  } cases[] = {
      {"on the navy band", 0x800000, 0, Navy},
      {"transparent, over the picture", 0x800000, 1, Marker},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FillBackBuffer(Marker);
    zoDraw::CreateTextFont(1, 12, 0, 0, 0, 0);
    zoDraw::SetTextColors(0xFFFFFF, c.back, c.transparent);
    zoDraw::PrintText(100, 200, text);
    zoDraw::ReleaseTextFont();
    int32_t edges = 0, wrong = 0;
    for (int32_t row = 0; row < mask.height; ++row) {
      for (int32_t col = 0; col < mask.width; ++col) {
        const int32_t k = cov[row * 640 + col];
        if (k != 0 && k != 255) ++edges;
        uint32_t want = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
          const double from = (c.under >> shift) & 0xFF;
          want |= static_cast<uint32_t>(std::lround(from + (255.0 - from) * k / 255.0)) << shift;
        }
        const uint32_t got = Pixel(100 + col, 200 + row);
        if (got != want && wrong++ < 5) {
          ADD_FAILURE() << "coverage " << k << " at (" << col << ", " << row << "): " << std::hex << got
                        << ", not " << want;
        }
      }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(edges, 50) << "the line has anti-aliased edges to check";
  }
}

TEST_F(TextTest, FaceTwoKeepsThePreviousFace) {
  ASSERT_TRUE(FontAvailable()) << "no Japanese font installed (scripts/setup.sh installs fonts-ipafont-gothic)";
  CreditLine(200, 100, "標準ゴシック", 1);
  std::vector<uint32_t> gothic(zoDraw::BackBufferPixels(), zoDraw::BackBufferPixels() + 640 * 480);
  FillBackBuffer(Marker);
  CreditLine(200, 100, "標準ゴシック", 2);
  std::vector<uint32_t> again(zoDraw::BackBufferPixels(), zoDraw::BackBufferPixels() + 640 * 480);
  EXPECT_EQ(again, gothic);
}

TEST_F(TextTest, LinesNearTheEdgesAreClippedToTheBackBuffer) {
  const struct {
    int32_t x, y;
  } places[] = {{630, 475}, {-30, -5}, {-100000, 200}, {200, 2000000000}, {INT32_MIN, INT32_MIN}};
  for (const auto& p : places) CreditLine(p.x, p.y, "端の行テキスト");
  EXPECT_EQ(events_.size(), 5u);
  ASSERT_TRUE(FontAvailable()) << "no Japanese font installed (scripts/setup.sh installs fonts-ipafont-gothic)";
  const Box b = Changed();
  EXPECT_EQ(b.right, 640);
  EXPECT_EQ(b.bottom, 480);
  EXPECT_EQ(b.left, 0);
  EXPECT_EQ(b.top, 0);
}

TEST_F(TextTest, NothingIsPrintedOutsideAPrintSequence) {
  zoDraw::PrintText(200, 100, "before");
  zoDraw::CreateTextFont(1, 12, 0, 0, 0, 0);
  zoDraw::ReleaseTextFont();
  zoDraw::PrintText(200, 100, "after");
  zoDraw::CreateTextFont(1, 12, 0, 0, 0, 0);
  zoDraw::PrintText(200, 100, nullptr);
  zoDraw::PrintText(200, 100, "");
  zoDraw::ReleaseTextFont();
  EXPECT_EQ(Changed().right, -1);
  EXPECT_EQ(events_.size(), 1u) << "only the empty line counts as printed";
}

TEST_F(TextTest, FontsAreOpenAfterStartUp) {
  // Screen opened them: a font named later is never looked up, and the first
  // line printed does not wait for the font engine.
  drawtest::WriteBytes(dir_ + "/broken.ttf", {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'});
  setenv("SHOOTER_FONT", (dir_ + "/broken.ttf").c_str(), 1);
  CreditLine(200, 100, "STAFF", 1);
  CreditLine(200, 200, "STAFF", 0);
  unsetenv("SHOOTER_FONT");
  const Box b = Changed();
  ASSERT_GT(b.white, 0) << "no installed font for the credit lines";
  EXPECT_EQ(b.top, 100);
  EXPECT_EQ(b.bottom, 212);
}

// The user's own font wins over the installed ones; one that will not open
// is named once, and the installed fonts print the lines instead.
TEST_F(TextTest, AFontThatWillNotOpenIsNamedOnceAndTheInstalledOnesStandIn) {
  drawtest::WriteBytes(dir_ + "/broken.ttf", {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'});
  drawtest::WriteBytes(dir_ + "/empty.ttf", {});
  const struct {
    std::string path, why;
  } cases[] = {
      {dir_ + "/broken.ttf", "not a font ("},
      {dir_ + "/empty.ttf", "not a font ("},
      {"/etc/passwd", "not a font ("},
      {dir_ + "/missing.ttf", "no readable regular file"},
      {dir_, "no readable regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    FillBackBuffer(Marker);
    setenv("SHOOTER_FONT", c.path.c_str(), 1);
    plat::CloseFonts();
    ::testing::internal::CaptureStderr();
    plat::OpenFonts(12);
    CreditLine(200, 100, "フォント", 1);
    CreditLine(200, 200, "フォント", 0);
    const std::string said = ::testing::internal::GetCapturedStderr();
    unsetenv("SHOOTER_FONT");
    plat::CloseFonts();
    EXPECT_EQ(said.rfind("shooter: SHOOTER_FONT=" + c.path + ": " + c.why, 0), 0u) << said;
    EXPECT_EQ(said.find("shooter:", 1), std::string::npos) << "said once: " << said;
    EXPECT_NE(said.find("; the installed fonts are used instead\n"), std::string::npos) << said;
    const Box b = Changed();
    EXPECT_EQ(b.top, 100) << "no installed font for the credit lines";
    EXPECT_EQ(b.bottom, 212);
  }
}

// With the installed fonts out of sight only the user's font is left; with
// none at all the lines stay blank and stderr says so once.
TEST_F(TextTest, WithoutAnyFontStderrSaysSoOnce) {
  const std::string noFont =
      "shooter: no font for the credit lines, which stay blank (install fonts-ipafont-gothic, or name a font "
      "file in SHOOTER_FONT)\n";
  drawtest::WriteBytes(dir_ + "/broken.ttf", {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'});
  const struct {
    const char* own;  // SHOOTER_FONT, or null
    bool ownRefused;
    bool printed;
    std::string said;  // after the line about the user's font
  } cases[] = {
      {nullptr, false, false, noFont},
      {"broken.ttf", true, false, noFont},
      {"/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", false, true, ""},
  };
  ASSERT_TRUE(plat::headless::AddFailure("fonts"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.own == nullptr ? "no SHOOTER_FONT" : c.own);
    FillBackBuffer(Marker);
    if (c.own == nullptr) unsetenv("SHOOTER_FONT");
    else setenv("SHOOTER_FONT", c.own[0] == '/' ? c.own : (dir_ + "/" + c.own).c_str(), 1);
    plat::CloseFonts();
    ::testing::internal::CaptureStderr();
    plat::OpenFonts(12);
    for (int32_t i = 0; i < 3; ++i) {
      CreditLine(200, 100, "フォント", 1);
      CreditLine(200, 200, "フォント", 0);
    }
    std::string said = ::testing::internal::GetCapturedStderr();
    unsetenv("SHOOTER_FONT");
    EXPECT_EQ(said.rfind("shooter: SHOOTER_FONT=", 0) == 0, c.ownRefused) << said;
    if (c.ownRefused) said.erase(0, said.find('\n') + 1);
    EXPECT_EQ(said, c.said);
    EXPECT_EQ(Changed().right != -1, c.printed)
        << "the font of the fonts-ipafont-gothic package prints (scripts/setup.sh installs it)";
  }
  plat::CloseFonts();
}

// The font engine reads a font file long after it opened it: a file cut short
// in the meantime leaves lines blank or partial, never a crash.
TEST_F(TextTest, AFontFileCutShortWhileInUseOnlyShortensReads) {
  const std::string own = dir_ + "/own.ttf";
  {
    std::ifstream from("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", std::ios::binary);
    ASSERT_TRUE(from.good()) << "the font of the fonts-ipafont-gothic package (scripts/setup.sh installs it)";
    std::ofstream to(own, std::ios::binary);
    to << from.rdbuf();
  }
  setenv("SHOOTER_FONT", own.c_str(), 1);
  plat::CloseFonts();
  plat::OpenFonts(12);
  unsetenv("SHOOTER_FONT");
  CreditLine(200, 100, "STAFF", 1);
  ASSERT_GT(Changed().white, 0);
  for (const off_t length : {off_t{4096}, off_t{0}}) {
    ASSERT_EQ(truncate(own.c_str(), length), 0);
    // Glyphs the font has not read yet, in both sizes the credits use.
    CreditLine(200, 200, "終了画面と感謝", 1);
    CreditLine(200, 300, "終了画面と感謝", 0);
  }
  plat::CloseFonts();
}

}  // namespace
