// The sprite table: which slot a picture takes, what a failed load leaves,
// black as the transparent colour in every stored form, and reading every
// picture again after the surfaces were lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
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

// Picture files are read through one buffer that grows with the largest file:
// files on both sides of its sizes load whole, in any order, and junk after
// the pixels is no reason to refuse a file.
TEST_F(SpriteTest, FilesOfEverySizeLoadWholeThroughTheSharedBuffer) {
  Start();
  auto padded = [](int32_t width, int32_t height, uint32_t colour, size_t fileSize) {
    std::vector<uint8_t> b = drawtest::EncodeBmp(
        drawtest::Rgb24Picture(width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, colour)));
    if (b.size() < fileSize) b.resize(fileSize, 0xEE);
    return b;
  };
  const size_t mib = size_t{1} << 20;
  struct Case {
    const char* name;
    int32_t width, height;
    uint32_t colour;
    size_t fileSize;
  };
  const Case cases[] = {
      {"IMAGE/SMALL.BMP", 3, 2, 0x102030, 0},
      {"IMAGE/ONEMIB.BMP", 300, 200, 0x405060, mib},
      {"IMAGE/ONEMIB1.BMP", 300, 200, 0x708090, mib + 1},
      {"IMAGE/BIG.BMP", 700, 700, 0xA0B0C0, 2 * mib + 1},
      {"IMAGE/SMALL2.BMP", 5, 1, 0xD0E0F0, 0},
  };
  for (const Case& c : cases) drawtest::WriteBytes(dir_ + "/" + c.name, padded(c.width, c.height, c.colour, c.fileSize));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t slot = zoDraw::LoadObject(c.name, 2);
    ASSERT_GE(slot, FirstPictureSlot);
    int32_t w = 0, h = 0;
    const uint32_t* pixels = zoDraw::ObjectPixels(slot, &w, &h);
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(w, c.width);
    ASSERT_EQ(h, c.height);
    EXPECT_EQ(pixels[0], c.colour);
    EXPECT_EQ(pixels[static_cast<size_t>(w) * h - 1], c.colour);
  }
  EXPECT_TRUE(plat::headless::Boxes().empty());
}

// A picture that needs a new block of memory when none is to be had says so,
// whether it is loaded or read again after a loss; the file is not blamed,
// and a picture that still fits in the memory held loads.
TEST_F(SpriteTest, MemoryThatRunsOutIsReportedAsSuch) {
  // 1450x1450 needs more than half a block: a block of its own.
  std::vector<uint32_t> indices(1450 * 1450, 0);
  indices.back() = 1;
  const BmpFixture big{1450, 1450, Form::Indexed, 1, false, {0x102030, 0xFFFFFF}, indices};
  WriteSmall("IMAGE/SMALL.BMP", 0xFFFFFF);
  WriteSmall("IMAGE/GROWS.BMP", 0xFFFFFF);
  WritePicture("IMAGE/BIG.BMP", big);
  Start();
  const int32_t grows = zoDraw::LoadObject("IMAGE/GROWS.BMP", 2);
  ASSERT_GE(grows, FirstPictureSlot);
  const int32_t roomy = zoDraw::LoadObject("IMAGE/BIG.BMP", 2);
  ASSERT_GE(roomy, FirstPictureSlot) << "with memory to be had, the big picture loads";
  WritePicture("IMAGE/GROWS.BMP", big);  // read again after the loss, it needs a new surface

  ASSERT_TRUE(plat::headless::AddFailure("memory"));
  EXPECT_EQ(zoDraw::LoadObject("IMAGE/BIG.BMP", 2), 0);
  EXPECT_EQ(zoDraw::LoadObject("IMAGE/SMALL.BMP", 2), roomy + 2) << "a small picture fits in the block held";
  EXPECT_EQ(zoDraw::LoadObject("IMAGE/MISSING.BMP", 2), 0);
  plat::headless::LoseAllSurfaces();
  zoDraw::Present();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                            "zoDraw::LoadObject : メモリが不足しています",
                            "zoDraw::LoadObject : BMPファイルを読み込めません",
                            "zoDraw::SwapObject : メモリが不足しています",
                        }));
  EXPECT_EQ(zoDraw::ObjectPixels(grows, nullptr, nullptr), nullptr);
  int32_t w = 0, h = 0;
  const uint32_t* pixels = zoDraw::ObjectPixels(roomy, &w, &h);
  ASSERT_NE(pixels, nullptr) << "read again in place, no new memory needed";
  EXPECT_EQ(pixels[0], 0x102030u);
  EXPECT_EQ(pixels[static_cast<size_t>(w) * h - 1], 0xFFFFFFu);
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

// A picture read again after a loss is decoded over its old surface, or into
// a fresh one, never cleared first: every pixel must come from the new file,
// in every stored form and at widths that end mid-byte, and a damaged file
// that is still readable (indices past a short palette) reads black there.
TEST_F(LostSurfaceTest, PictureReadAgainHasEveryPixelFromTheNewFile) {
  struct Case {
    const char* name;
    BmpFixture fixture;
    std::vector<uint32_t> expected;
  };
  const uint32_t w = 0xFFFFFF, r = 0xFF0000, g = 0x00FF00, b = 0x0000FF, k = 0x000000;
  const Case cases[] = {
      {"1-bit, 9 wide", {9, 2, Form::Indexed, 1, false, {r, b}, {0, 1, 0, 1, 0, 1, 0, 1, 1, 1, 0, 0, 1, 1, 0, 0, 1, 0}},
       {r, b, r, b, r, b, r, b, b, b, r, r, b, b, r, r, b, r}},
      {"4-bit, 5 wide", {5, 2, Form::Indexed, 4, true, {r, g, b}, {0, 1, 2, 0, 1, 2, 0, 1, 2, 0}},
       {r, g, b, r, g, b, r, g, b, r}},
      {"8-bit, short palette", {3, 2, Form::Indexed, 8, false, {g, b}, {0, 1, 2, 200, 1, 0}}, {g, b, k, k, b, g}},
      {"16-bit, 3 wide", {3, 1, Form::Rgb555, 16, false, {}, {r, g, b}}, {r, g, b}},
      {"24-bit, 5 wide", {5, 1, Form::Rgb24, 24, true, {}, {r, g, b, r, g}}, {r, g, b, r, g}},
      {"32-bit", {2, 2, Form::Rgb32, 32, false, {}, {b, g, r, b}}, {b, g, r, b}},
  };
  Start();
  std::vector<int32_t> slots;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string name = "IMAGE/R" + std::to_string(i) + ".BMP";
    BmpFixture white = cases[i].fixture;
    white.form = Form::Rgb24;
    white.palette.clear();
    white.pixels.assign(white.pixels.size(), w);
    WritePicture(name, white);
    slots.push_back(zoDraw::LoadObject(name.c_str(), 2));
    ASSERT_GE(slots.back(), FirstPictureSlot);
    WritePicture(name, cases[i].fixture);  // same size, new pixels
  }
  plat::headless::LoseAllSurfaces();
  EXPECT_EQ(zoDraw::ClearBackBuffer(), DrawSurfaceLost);
  zoDraw::Present();  // meets the loss and reads every picture again
  EXPECT_TRUE(plat::headless::Boxes().empty());
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    int32_t width = 0, height = 0;
    const uint32_t* pixels = zoDraw::ObjectPixels(slots[i], &width, &height);
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(static_cast<size_t>(width) * height, cases[i].expected.size());
    EXPECT_EQ(std::vector<uint32_t>(pixels, pixels + cases[i].expected.size()), cases[i].expected);
  }
}

}  // namespace
