// The sprite table: which slot a picture takes, what a failed load leaves,
// black as the transparent colour in every stored form, and reading every
// picture again after the surfaces were lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/zoDraw.h"
#include "platform/plat_system.h"
#include "tests/draw_fixtures.h"

namespace {

using drawtest::BmpFixture;
using drawtest::DisplayTest;
using drawtest::Form;

class SpriteTest : public DisplayTest {
 protected:
  void WriteSmall(const std::string& name, uint32_t colour) {
    WritePicture(name, drawtest::Rgb24Picture(2, 2, std::vector<uint32_t>(4, colour)));
  }
};

TEST_F(SpriteTest, NamesOfThirtyCharactersLoadAndThirtyOneAreRefused) {
  Start();
  const std::string thirty = "IMAGE/" + std::string(20, 'A') + ".BMP";
  const std::string thirtyOne = "IMAGE/" + std::string(21, 'A') + ".BMP";
  ASSERT_EQ(thirty.size(), 30u);
  WriteSmall(thirty, 0xFFFFFF);
  WriteSmall(thirtyOne, 0xFFFFFF);

  EXPECT_EQ(zoDraw::LoadObject(thirtyOne.c_str(), 2), 0);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"zoDraw::LoadObject : ファイル名またはリソース名が長すぎます"});
  EXPECT_STREQ(zoDraw::ObjectName(FirstPictureSlot), "") << "a refused name takes no slot";

  EXPECT_EQ(zoDraw::LoadObject(thirty.c_str(), 2), FirstPictureSlot);
  EXPECT_STREQ(zoDraw::ObjectName(FirstPictureSlot), thirty.c_str());
  EXPECT_EQ(plat::headless::Boxes().size(), 1u);
}

TEST_F(SpriteTest, SlotsFillInOrderAndTheFourHundredNinetySeventhIsRefused) {
  Start();
  WriteSmall("IMAGE/A.BMP", 0xFFFFFF);
  // The same name twice takes two slots.
  EXPECT_EQ(zoDraw::LoadObject("IMAGE/A.BMP", 2), 4);
  EXPECT_EQ(zoDraw::LoadObject("IMAGE/A.BMP", 2), 5);
  // A missing file: its box, handle 0, and the slot stays taken.
  EXPECT_EQ(zoDraw::LoadObject("IMAGE/MISSING.BMP", 2), 0);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"zoDraw::LoadObject : BMPファイルを読み込めません"});
  EXPECT_STREQ(zoDraw::ObjectName(6), "IMAGE/MISSING.BMP");
  EXPECT_EQ(zoDraw::ObjectPixels(6, nullptr, nullptr), nullptr);
  EXPECT_EQ(zoDraw::LoadObject("IMAGE/A.BMP", 1), 7);

  for (int32_t slot = 8; slot < SpriteSlotCount; ++slot) ASSERT_EQ(zoDraw::LoadObject("IMAGE/A.BMP", 2), slot);
  // 496 pictures in slots 4..499; the 497th finds no slot.
  EXPECT_EQ(zoDraw::LoadObject("IMAGE/A.BMP", 2), 0);
  EXPECT_EQ(BoxTexts().back(), "zoDraw::LoadObject : オブジェクト数が多過ぎます");
  EXPECT_EQ(plat::headless::Boxes().size(), 2u);
}

TEST_F(SpriteTest, FailedPictureDrawsFromObjectZeroWhichShowsNothing) {
  Start();
  EXPECT_EQ(zoDraw::LoadObject("IMAGE/MISSING.BMP", 2), 0);
  FillBackBuffer(0x336699);
  zoDraw::DrawObject(200, 100, 0, 0, 0, 32, 32);
  EXPECT_EQ(Pixel(200, 100), 0x336699u);
  EXPECT_EQ(Pixel(231, 131), 0x336699u);
}

TEST_F(SpriteTest, CorruptFilesGiveTheBoxAndNoSurface) {
  Start();
  std::vector<uint8_t> truncated = drawtest::EncodeBmp(drawtest::Rgb24Picture(8, 8, std::vector<uint32_t>(64, 1)));
  truncated.resize(truncated.size() / 2);
  drawtest::WriteBytes(dir_ + "/IMAGE/CUT.BMP", truncated);
  drawtest::WriteBytes(dir_ + "/IMAGE/EMPTY.BMP", {});
  std::filesystem::create_directories(dir_ + "/IMAGE/DIR.BMP");
  for (const char* name : {"IMAGE/CUT.BMP", "IMAGE/EMPTY.BMP", "IMAGE/DIR.BMP"}) {
    SCOPED_TRACE(name);
    const int32_t before = static_cast<int32_t>(plat::headless::Boxes().size());
    EXPECT_EQ(zoDraw::LoadObject(name, 2), 0);
    EXPECT_EQ(static_cast<int32_t>(plat::headless::Boxes().size()), before + 1);
    EXPECT_EQ(BoxTexts().back(), "zoDraw::LoadObject : BMPファイルを読み込めません");
  }
}

TEST_F(SpriteTest, BlackIsTransparentInEveryStoredFormAndOpaqueDrawsIt) {
  // A 2x1 picture: white, then black. Indexed forms keep black at an index
  // other than 0, and their index 0 is a colour that is not black.
  struct Case {
    const char* name;
    BmpFixture fixture;
  };
  const std::vector<uint32_t> rgb = {0xFFFFFF, 0x000000};
  const Case cases[] = {
      {"1-bit", {2, 1, Form::Indexed, 1, false, {0xFFFFFF, 0x000000}, {0, 1}}},
      {"4-bit short palette", {2, 1, Form::Indexed, 4, false, {0x102030, 0xFFFFFF, 0x000000}, {1, 2}}},
      {"8-bit black at 5", {2, 1, Form::Indexed, 8, true, {0x405060, 0xFFFFFF, 1, 2, 3, 0}, {1, 5}}},
      {"16-bit 555", {2, 1, Form::Rgb555, 16, false, {}, rgb}},
      {"16-bit 565", {2, 1, Form::Bitfields565, 16, false, {}, rgb}},
      {"24-bit", {2, 1, Form::Rgb24, 24, false, {}, rgb}},
      {"24-bit top-down", {2, 1, Form::Rgb24, 24, true, {}, rgb}},
      {"32-bit", {2, 1, Form::Rgb32, 32, false, {}, rgb}},
  };
  Start();
  int32_t row = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = "IMAGE/F" + std::to_string(row) + ".BMP";
    WritePicture(name, c.fixture);
    const int32_t h = zoDraw::LoadObject(name.c_str(), 2);
    ASSERT_GE(h, FirstPictureSlot);
    FillBackBuffer(0x00AA00);
    zoDraw::DrawObject(200, row, h, 0, 0, 2, 1);
    EXPECT_EQ(Pixel(200, row), 0xFFFFFFu);
    EXPECT_EQ(Pixel(201, row), 0x00AA00u) << "black left out";
    zoDraw::DrawObjectOpaque(300, row, h, 0, 0, 2, 1);
    EXPECT_EQ(Pixel(300, row), 0xFFFFFFu);
    EXPECT_EQ(Pixel(301, row), 0x000000u) << "black copied";
    row += 2;
  }
  EXPECT_TRUE(plat::headless::Boxes().empty());
}

class LostSurfaceTest : public SpriteTest {};

TEST_F(LostSurfaceTest, EveryPictureIsReadAgainByItsNameAfterALoss) {
  WriteSmall("IMAGE/A.BMP", 0xFF0000);
  WriteSmall("IMAGE/B.BMP", 0x00FF00);
  WriteSmall("IMAGE/C.BMP", 0x0000FF);
  WritePicture("IMAGE/K.BMP", drawtest::Rgb24Picture(2, 1, {0x000000, 0x808080}));
  plat::headless::AddFailure("lost@3");  // read as the display opens, due at frame 3
  Start();
  const int32_t a = zoDraw::LoadObject("IMAGE/A.BMP", 2);
  const int32_t b = zoDraw::LoadObject("IMAGE/B.BMP", 1);
  const int32_t c = zoDraw::LoadObject("IMAGE/C.BMP", 2);
  const int32_t k = zoDraw::LoadObject("IMAGE/K.BMP", 2);
  zoDraw::StartTransition(26);
  ScreenTransition = ScreenTransitionRecord{0, 0, 0, 0};

  // On disk: B changes colour, C goes away.
  WriteSmall("IMAGE/B.BMP", 0xFFFF00);
  std::filesystem::remove(dir_ + "/IMAGE/C.BMP");
  for (int i = 0; i < 3; ++i) plat::NoteFrameRun();

  FillBackBuffer(0x123456);
  zoDraw::DrawObject(150, 0, a, 0, 0, 2, 2);  // meets the loss: restores, draws nothing
  EXPECT_EQ(Pixel(150, 0), 0x000000u) << "the back buffer came back cleared, nothing drawn";
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"zoDraw::SwapObject : BMPファイルを読み込めません"});

  // The handles still name their pictures; B shows its new pixels.
  EXPECT_STREQ(zoDraw::ObjectName(a), "IMAGE/A.BMP");
  EXPECT_STREQ(zoDraw::ObjectName(b), "IMAGE/B.BMP");
  EXPECT_STREQ(zoDraw::ObjectName(c), "IMAGE/C.BMP");
  EXPECT_EQ(zoDraw::ObjectPixels(c, nullptr, nullptr), nullptr);
  FillBackBuffer(0x123456);
  zoDraw::DrawObject(150, 0, a, 0, 0, 2, 2);
  zoDraw::DrawObject(160, 0, b, 0, 0, 2, 2);
  zoDraw::DrawObject(170, 0, c, 0, 0, 2, 2);
  zoDraw::DrawObject(180, 0, k, 0, 0, 2, 1);
  EXPECT_EQ(Pixel(150, 0), 0xFF0000u);
  EXPECT_EQ(Pixel(160, 0), 0xFFFF00u);
  EXPECT_EQ(Pixel(170, 0), 0x123456u);
  EXPECT_EQ(Pixel(180, 0), 0x123456u) << "black still transparent after the re-read";
  EXPECT_EQ(Pixel(181, 0), 0x808080u);

  // The transition's old picture was lost with the rest.
  int32_t w = 0, h = 0;
  const uint32_t* old = zoDraw::ObjectPixels(1, &w, &h);
  ASSERT_NE(old, nullptr);
  for (int32_t i = 0; i < w * h; ++i) ASSERT_EQ(old[i], 0u);
}

TEST_F(LostSurfaceTest, ClearOnlyReportsTheLossAndPresentRestores) {
  WriteSmall("IMAGE/A.BMP", 0xFF0000);
  Start();
  const int32_t a = zoDraw::LoadObject("IMAGE/A.BMP", 2);
  std::filesystem::remove(dir_ + "/IMAGE/A.BMP");
  plat::headless::LoseAllSurfaces();
  EXPECT_EQ(zoDraw::ClearBackBuffer(), DrawSurfaceLost);
  EXPECT_EQ(zoDraw::ClearBackBuffer(), DrawSurfaceLost) << "still lost: nothing restored it";
  EXPECT_TRUE(plat::headless::Boxes().empty());
  zoDraw::Present();
  EXPECT_EQ(plat::headless::PresentedFrames(), 0) << "the lost present shows nothing";
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"zoDraw::SwapObject : BMPファイルを読み込めません"});
  EXPECT_EQ(zoDraw::ClearBackBuffer(), DrawOk);
  zoDraw::Present();
  EXPECT_EQ(plat::headless::PresentedFrames(), 1);
  EXPECT_STREQ(zoDraw::ObjectName(a), "IMAGE/A.BMP");
}

}  // namespace
