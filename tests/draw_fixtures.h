// Shared by the draw_*.cpp tests: a bitmap file writer for every form the
// reader takes, and a test base that starts the display in a temporary folder.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/zoDraw.h"
#include "engine/zoSound.h"
#include "engine/zoSystem.h"
#include "layout/layout.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_display.h"

namespace drawtest {

// Bitfields565 is the only form written with compression 3 and a mask table. The others use
// compression 0.
enum class Form { Indexed, Rgb555, Bitfields565, Rgb24, Rgb32 };

// For forms other than Indexed, EncodeBmp replaces bits with the form's own depth.
struct BmpFixture {
  int32_t width;
  int32_t height;
  Form form;
  int32_t bits;          // 1, 4 or 8 for Indexed
  bool topDown;
  std::vector<uint32_t> palette;  // 0x00RRGGBB; may be shorter than 2^bits
  std::vector<uint32_t> pixels;   // top row first: indices, or 0x00RRGGBB
};

// The least significant byte comes first, as the bitmap format stores every field.
inline void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

inline std::vector<uint8_t> EncodeBmp(const BmpFixture& f) {
  int32_t bits = f.bits;
  uint32_t compression = 0;
  switch (f.form) {
    case Form::Indexed: break;
    case Form::Rgb555: bits = 16; break;
    case Form::Bitfields565: bits = 16; compression = 3; break;
    case Form::Rgb24: bits = 24; break;
    case Form::Rgb32: bits = 32; break;
  }
  // Each row is padded to whole 32-bit words. At width 3 that is 72 bits, which becomes 3 words,
  // so 12 bytes at 24 bits; a 1-bit row of width 3 becomes 4 bytes.
  const uint32_t stride = ((f.width * bits + 31) / 32) * 4;
  const uint32_t masksBytes = compression == 3 ? 12 : 0;
  const uint32_t paletteBytes = f.form == Form::Indexed ? 4 * static_cast<uint32_t>(f.palette.size()) : 0;
  // The offset is the 14-byte file header, plus the 40-byte info header, plus the masks and the
  // palette.
  const uint32_t offset = 14 + 40 + masksBytes + paletteBytes;
  const uint32_t fileSize = offset + stride * f.height;
  std::vector<uint8_t> b;
  b.push_back('B');
  b.push_back('M');
  Put32(b, fileSize);
  Put32(b, 0);
  Put32(b, offset);
  Put32(b, 40);
  Put32(b, static_cast<uint32_t>(f.width));
  // A negative height marks rows stored top row first.
  Put32(b, static_cast<uint32_t>(f.topDown ? -f.height : f.height));
  Put16(b, 1);
  Put16(b, bits);
  Put32(b, compression);
  Put32(b, stride * f.height);
  Put32(b, 2835);
  Put32(b, 2835);
  // The colours-used count equals the palette's length, so a short palette is declared short.
  Put32(b, f.form == Form::Indexed ? static_cast<uint32_t>(f.palette.size()) : 0);
  Put32(b, 0);
  if (compression == 3) {
    Put32(b, 0xF800);
    Put32(b, 0x07E0);
    Put32(b, 0x001F);
  }
  if (f.form == Form::Indexed) {
    // Put32 of 0x00RRGGBB lays each entry down as blue, green, red, zero.
    for (uint32_t c : f.palette) Put32(b, c & 0xFFFFFF);
  }
  for (int32_t fileRow = 0; fileRow < f.height; ++fileRow) {
    // Bottom-up files store the picture's last row first.
    const int32_t row = f.topDown ? fileRow : f.height - 1 - fileRow;
    std::vector<uint8_t> line(stride, 0);
    for (int32_t x = 0; x < f.width; ++x) {
      const uint32_t p = f.pixels[static_cast<size_t>(row) * f.width + x];
      const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, bl = p & 0xFF;
      switch (f.form) {
        case Form::Indexed: {
          const int32_t bit = x * bits;
          // Packs from the most significant bits. At 4 bits, x=0 shifts by 4 into the high nibble
          // and x=1 shifts by 0 into the low nibble; at 1 bit, x=3 shifts by 4.
          line[bit / 8] |= static_cast<uint8_t>(p << (8 - bits - bit % 8));
          break;
        }
        case Form::Rgb555: {
          // Each channel keeps its top 5 bits, so 0x84 becomes 16 and 0xFF becomes 31.
          const uint32_t v = ((r >> 3) << 10) | ((g >> 3) << 5) | (bl >> 3);
          line[2 * x] = v & 0xFF;
          line[2 * x + 1] = v >> 8;
          break;
        }
        case Form::Bitfields565: {
          // Green keeps 6 bits here, matching the 0x07E0 mask.
          const uint32_t v = ((r >> 3) << 11) | ((g >> 2) << 5) | (bl >> 3);
          line[2 * x] = v & 0xFF;
          line[2 * x + 1] = v >> 8;
          break;
        }
        case Form::Rgb24:
          line[3 * x] = bl;
          line[3 * x + 1] = g;
          line[3 * x + 2] = r;
          break;
        case Form::Rgb32:
          line[4 * x] = bl;
          line[4 * x + 1] = g;
          line[4 * x + 2] = r;
          line[4 * x + 3] = 0xA5;  // alpha byte, ignored
          break;
      }
    }
    // The row goes out whole, with its zero padding up to the stride.
    b.insert(b.end(), line.begin(), line.end());
  }
  return b;
}

// A 24-bit picture of the given pixels (top row first).
inline BmpFixture Rgb24Picture(int32_t width, int32_t height, const std::vector<uint32_t>& pixels) {
  return BmpFixture{width, height, Form::Rgb24, 24, false, {}, pixels};
}

// Creates the missing parent folders first, so a name like IMAGE/GRID.BMP can be written into a
// fresh directory.
inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Starts each test from a fresh headless platform, with the program folder a
// temporary directory of its own; puts everything back afterwards.
class DisplayTest : public ::testing::Test {
 protected:
  // Platform, engine state and the globals are reset before the new folder becomes the program
  // directory, so no test sees another's files or settings.
  void SetUp() override {
    plat::headless::Reset();
    zoSystem::ResetState();
    ScreenTransition = ScreenTransitionRecord{0, 0, 0, 0};
    VSyncFlag = 1;
    zoDraw::SetDefaultColorKey(0);
    // mkdtemp rewrites the XXXXXX in place, so the pattern has to be a writable array.
    char pattern[] = "/tmp/shooter-draw-XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    dir_ = made;
    plat::headless::SetProgramDir(dir_);
  }

  void TearDown() override {
    zoSound::Release();
    zoDraw::Release();
    ScreenTransition = ScreenTransitionRecord{0, 0, 0, 0};
    VSyncFlag = 1;
    zoDraw::SetDefaultColorKey(0);
    plat::headless::Reset();
    zoSystem::ResetState();
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // Screen in the 640x480 layout with the play field as the clip rectangle,
  // as the game's asset loading leaves it.
  void Start(int32_t presentation = PresentationFullscreen) {
    // The presentation mode is set before Screen is called, so Screen sees it.
    PresentationMode = presentation;
    // A failed ASSERT here returns only from Start; the calling test carries on.
    ASSERT_EQ(zoDraw::Screen(640, 480, 1), 1);
    // The arguments are left, top, right, bottom. A 64-wide picture drawn at x=476 keeps 24
    // columns before 500, and one drawn at x=100 starts showing from its column 40, at 140.
    zoDraw::SetClipRect(140, 0, 500, 480);
  }

  void WritePicture(const std::string& name, const BmpFixture& f) { WriteBytes(dir_ + "/" + name, EncodeBmp(f)); }

  static uint32_t Pixel(int32_t x, int32_t y) { return zoDraw::BackBufferPixels()[y * 640 + x]; }

  static void FillBackBuffer(uint32_t rgb) {
    // Straight into the engine's buffer: a frame's drawing stands in for it.
    uint32_t* p = const_cast<uint32_t*>(zoDraw::BackBufferPixels());
    for (int32_t i = 0; i < 640 * 480; ++i) p[i] = rgb;
  }

  // Keeps the text after the first '|' of each recorded box. A box with no '|' makes find return
  // npos, and npos+1 wraps to 0, so the whole text is kept.
  static std::vector<std::string> BoxTexts() {
    std::vector<std::string> out;
    for (const std::string& b : plat::headless::Boxes()) out.push_back(b.substr(b.find('|') + 1));
    return out;
  }

  // The temporary folder that serves as the program directory, removed in TearDown.
  std::string dir_;
};

}  // namespace drawtest
