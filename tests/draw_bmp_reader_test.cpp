// The bitmap reader: every stored form decodes to the same colours, and
// damaged files are refused without reading outside the data.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "engine/bmp_reader.h"
#include "tests/draw_fixtures.h"

namespace {

using drawtest::BmpFixture;
using drawtest::EncodeBmp;
using drawtest::Form;

// The output is filled with 0xDEADBEEF before decoding, so any pixel the decoder skips shows up as
// a mismatch. The pixel count is taken in size_t. When the header is refused, false comes back and
// out is left as it was.
bool Decode(const std::vector<uint8_t>& bytes, BmpInfo* info, std::vector<uint32_t>* out) {
  if (!ReadBmpInfo(bytes.data(), bytes.size(), info)) return false;
  out->assign(static_cast<size_t>(info->width) * info->height, 0xDEADBEEF);
  DecodeBmpPixels(bytes.data(), bytes.size(), *info, out->data());
  return true;
}

// A 3x2 picture: white, black, red / green, blue, grey. Colours chosen so
// they survive 5-bit channels exactly (every channel 0, 255 or 0x84).
const std::vector<uint32_t> Colours = {0xFFFFFF, 0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x848484};

TEST(BmpReader, EveryFormDecodesTheSameColoursTopRowFirst) {
  struct Case {
    const char* name;
    BmpFixture fixture;
    std::vector<uint32_t> expected;
  };
  // In the indexed forms black is palette entry 2, not 0, and entry 0 is not black.
  const std::vector<uint32_t> palette = {0x123456, 0xFFFFFF, 0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x848484};
  // The indices start at 1 and never use entry 0 (0x123456). A decoder that ignores the palette or
  // is off by one entry gives colours that differ from Colours.
  const std::vector<uint32_t> indices = {1, 2, 3, 4, 5, 6};
  // The 16-entry palette pads the same seven colours with grey. The "short palette" case keeps
  // only seven entries, so the header's colour count says 7.
  std::vector<uint32_t> paletteOf16(palette);
  paletteOf16.resize(16, 0x777777);
  // In 5-6-5 the grey's green is kept in 6 bits: 0x84>>2 = 33, widened to 33<<2 | 33>>4 = 134 =
  // 0x86. Its red and blue are 5-bit 16, widened to 16<<3 | 16>>2 = 0x84, so the grey reads
  // 0x848684.
  const Case cases[] = {
      {"8-bit palette", {3, 2, Form::Indexed, 8, false, palette, indices}, Colours},
      {"8-bit top-down", {3, 2, Form::Indexed, 8, true, palette, indices}, Colours},
      {"4-bit full palette", {3, 2, Form::Indexed, 4, false, paletteOf16, indices}, Colours},
      {"4-bit short palette", {3, 2, Form::Indexed, 4, false, palette, indices}, Colours},
      {"1-bit", {3, 2, Form::Indexed, 1, false, {0xFFFFFF, 0x000000}, {0, 1, 0, 1, 1, 0}},
       {0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0x000000, 0xFFFFFF}},
      {"16-bit 555", {3, 2, Form::Rgb555, 16, false, {}, Colours}, Colours},
      {"16-bit 565 bitfields", {3, 2, Form::Bitfields565, 16, true, {}, Colours},
       {0xFFFFFF, 0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x848684}},
      {"24-bit bottom-up", {3, 2, Form::Rgb24, 24, false, {}, Colours}, Colours},
      {"24-bit top-down", {3, 2, Form::Rgb24, 24, true, {}, Colours}, Colours},
      {"32-bit, alpha byte ignored", {3, 2, Form::Rgb32, 32, false, {}, Colours}, Colours},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BmpInfo info;
    std::vector<uint32_t> out;
    // A refused header ends the whole test here, not just this case.
    ASSERT_TRUE(Decode(EncodeBmp(c.fixture), &info, &out));
    EXPECT_EQ(info.width, 3);
    EXPECT_EQ(info.height, 2);
    EXPECT_EQ(out, c.expected);
  }
}

// Surfaces are not cleared before a picture is decoded into them, so the
// decoder must write every pixel: every form, at widths that end mid-byte and
// mid-word, both row orders. The output starts as values no decoded pixel can
// take (their top byte is set).
TEST(BmpReader, EveryPixelIsWrittenAtEveryWidth) {
  // Colours exact in every form, 5-6-5 included.
  const uint32_t colours[] = {0xFFFFFF, 0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};
  // The indexed forms store k and map it through this palette to colours[k], so expected is the
  // same list for every form.
  const std::vector<uint32_t> palette(std::begin(colours), std::end(colours));
  struct FormCase {
    Form form;
    int32_t bits;
  };
  const FormCase forms[] = {{Form::Indexed, 1}, {Form::Indexed, 4}, {Form::Indexed, 8}, {Form::Rgb555, 16},
                            {Form::Bitfields565, 16}, {Form::Rgb24, 24}, {Form::Rgb32, 32}};
  for (const FormCase& f : forms) {
    // Widths like 3, 5, 7, 9 and 33 end a 1-bit row mid-byte and a 4-bit row mid-byte, and leave
    // padding at the end of every row's 4-byte stride.
    for (int32_t width : {1, 2, 3, 5, 7, 8, 9, 15, 17, 33}) {
      for (bool topDown : {false, true}) {
        SCOPED_TRACE(std::to_string(f.bits) + " bits, width " + std::to_string(width) + (topDown ? ", top-down" : ""));
        const int32_t height = 3;
        // A 1-bit picture has only two palette entries, so k cycles over two values.
        const uint32_t kinds = f.bits == 1 ? 2 : 8;
        std::vector<uint32_t> stored, expected;
        for (int32_t i = 0; i < width * height; ++i) {
          // The i/width term shifts each row's pattern. With width 3 and 8 kinds, row 0 gives 0,
          // 5, 2 and row 1 starts at (15+1)%8 = 0.
          const uint32_t k = static_cast<uint32_t>(i * 5 + i / width) % kinds;
          stored.push_back(f.form == Form::Indexed ? k : colours[k]);
          expected.push_back(colours[k]);
        }
        // The palette is cut to the kinds actually used, so the 1-bit file carries two entries.
        const BmpFixture fixture{width, height, f.form, f.bits, topDown,
                                 f.form == Form::Indexed ? std::vector<uint32_t>(palette.begin(), palette.begin() + kinds)
                                                         : std::vector<uint32_t>{},
                                 stored};
        const std::vector<uint8_t> bytes = EncodeBmp(fixture);
        BmpInfo info;
        ASSERT_TRUE(ReadBmpInfo(bytes.data(), bytes.size(), &info));
        std::vector<uint32_t> out(static_cast<size_t>(width) * height, 0xA5000000u);
        DecodeBmpPixels(bytes.data(), bytes.size(), info, out.data());
        EXPECT_EQ(out, expected);
      }
    }
  }
}

TEST(BmpReader, FiveBitChannelsWidenByRepeatingTheirBits) {
  // 5-bit 31 must give 255 and 1 must give 8: a plain shift would give 248.
  BmpFixture f{2, 1, Form::Rgb555, 16, false, {}, {0xFFFFFF, 0x080808}};
  BmpInfo info;
  std::vector<uint32_t> out;
  ASSERT_TRUE(Decode(EncodeBmp(f), &info, &out));
  EXPECT_EQ(out[0], 0xFFFFFFu);
  EXPECT_EQ(out[1], 0x080808u);
}

TEST(BmpReader, IndexPastAShortPaletteReadsBlack) {
  // Index 200 lies far past the one-entry palette.
  BmpFixture f{2, 1, Form::Indexed, 8, false, {0xFFFFFF}, {0, 200}};
  BmpInfo info;
  std::vector<uint32_t> out;
  ASSERT_TRUE(Decode(EncodeBmp(f), &info, &out));
  EXPECT_EQ(out[0], 0xFFFFFFu);
  EXPECT_EQ(out[1], 0x000000u);
}

// Writes v little-endian at byte at. On a file too short for the patch it records a failure and
// writes nothing.
void Set32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  if (b.size() < at + 4) return ADD_FAILURE() << "patch outside the file at " << at;
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void Set16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  if (b.size() < at + 2) return ADD_FAILURE() << "patch outside the file at " << at;
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// The offsets below follow the 14-byte file header and 40-byte info header: pixel offset at 10,
// header size 14, width 18, height 22, bit count 28, compression 30, colours used 46, first
// bitfield mask 54.
TEST(BmpReader, DamagedFilesAreRefused) {
  const std::vector<uint8_t> good =
      EncodeBmp(BmpFixture{4, 4, Form::Rgb24, 24, false, {}, std::vector<uint32_t>(16, 0x102030)});
  const std::vector<uint8_t> indexed =
      EncodeBmp(BmpFixture{4, 4, Form::Indexed, 8, false, {0, 0xFFFFFF}, std::vector<uint32_t>(16, 1)});
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  auto with = [&](const char* name, const std::vector<uint8_t>& base, auto change) {
    std::vector<uint8_t> b = base;
    change(b);
    cases.push_back({name, b});
  };
  cases.push_back({"empty", {}});
  cases.push_back({"signature only", {'B', 'M'}});
  // 30 bytes stops inside the info header, which ends at byte 54.
  with("truncated in the info header", good, [](auto& b) { b.resize(30); });
  // One byte short of stride times height.
  with("truncated in the pixels", good, [](auto& b) { b.resize(b.size() - 1); });
  with("wrong signature", good, [](auto& b) { b[0] = 'X'; });
  with("zero width", good, [](auto& b) { Set32(b, 18, 0); });
  with("zero height", good, [](auto& b) { Set32(b, 22, 0); });
  // 0xFFFFFFFC is -4 as a signed 32-bit width.
  with("negative width", good, [](auto& b) { Set32(b, 18, 0xFFFFFFFCu); });
  // 0x80000000 is the lowest int32, whose negation for a top-down height does not fit in 32 bits.
  with("lowest height", good, [](auto& b) { Set32(b, 22, 0x80000000u); });
  // A width of 0x7FFFFFFF times 24 bits exceeds 2^32, so a 32-bit stride cannot hold it.
  with("huge width", good, [](auto& b) { Set32(b, 18, 0x7FFFFFFFu); });
  // 16000 by 16000 at 24 bits needs 48000 * 16000 = 768,000,000 pixel bytes in a file of under
  // 100.
  with("huge both, small file", good, [](auto& b) { Set32(b, 18, 16000); Set32(b, 22, 16000); });
  // An offset near 2^32 passes the end, and adding the pixel size to it wraps in 32 bits.
  with("pixel offset past the end", good, [](auto& b) { Set32(b, 10, 0xFFFFFFF0u); });
  // Offset 20 points into the 54 header bytes.
  with("pixel offset inside the headers", good, [](auto& b) { Set32(b, 10, 20); });
  with("header size past the end", good, [](auto& b) { Set32(b, 14, 0xFFFFFF00u); });
  // 41 matches no header size; the good file says 40.
  with("unknown header size", good, [](auto& b) { Set32(b, 14, 41); });
  with("zero bits per pixel", good, [](auto& b) { Set16(b, 28, 0); });
  with("7 bits per pixel", good, [](auto& b) { Set16(b, 28, 7); });
  // On the indexed file, compression 1 is the 8-bit run-length form.
  with("run-length compression", indexed, [](auto& b) { Set32(b, 30, 1); });
  with("unknown compression", good, [](auto& b) { Set32(b, 30, 99); });
  // Compression 3 (bitfields) only goes with 16 or 32 bits.
  with("bitfields on 24 bits", good, [](auto& b) { Set32(b, 30, 3); });
  // The file claims 256 entries but is cut to 16 bytes after the headers, room for four.
  with("palette count past the end", indexed, [](auto& b) {
    Set32(b, 46, 256);
    b.resize(14 + 40 + 16);
  });
  const std::vector<uint8_t> bitfields =
      EncodeBmp(BmpFixture{2, 2, Form::Bitfields565, 16, false, {}, std::vector<uint32_t>(4, 0)});
  // The first mask is red's. 0x1F0000 sets bits above bit 15 of a 16-bit pixel.
  with("bitfield mask wider than 16 bits", bitfields, [](auto& b) { Set32(b, 54, 0x1F0000); });
  // 0xA800 is 1010 1000 0000 0000 in binary: its set bits are not contiguous.
  with("broken bitfield mask", bitfields, [](auto& b) { Set32(b, 54, 0xA800); });
  // 58 bytes hold only the first of the three 4-byte masks.
  with("bitfield masks cut off", bitfields, [](auto& b) { b.resize(14 + 40 + 4); });

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BmpInfo info;
    EXPECT_FALSE(ReadBmpInfo(c.bytes.data(), c.bytes.size(), &info));
  }
  // The untouched files are fine, so each refusal above is for its own fault.
  BmpInfo info;
  EXPECT_TRUE(ReadBmpInfo(good.data(), good.size(), &info));
  EXPECT_TRUE(ReadBmpInfo(indexed.data(), indexed.size(), &info));
  EXPECT_TRUE(ReadBmpInfo(bitfields.data(), bitfields.size(), &info));
}

TEST(BmpReader, OldCoreHeaderWithThreeBytePalette) {
  // 2x1, 8 bits, core header: palette entries are blue, green, red.
  std::vector<uint8_t> b = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  // A header size of 12 selects the core header, whose width, height, planes and bit count are 16
  // bits each.
  drawtest::Put32(b, 12);
  drawtest::Put16(b, 2);
  drawtest::Put16(b, 1);
  drawtest::Put16(b, 1);
  drawtest::Put16(b, 8);
  // Entry i is stored as blue i, green 0x11, red 255-i, three bytes each.
  for (int i = 0; i < 256; ++i) {
    b.push_back(static_cast<uint8_t>(i));
    b.push_back(0x11);
    b.push_back(static_cast<uint8_t>(255 - i));
  }
  // The pixel offset is patched to point just past the 768-byte palette.
  Set32(b, 10, static_cast<uint32_t>(b.size()));
  // One row holds indices 0 and 7, padded to a 4-byte stride.
  b.insert(b.end(), {0, 7, 0, 0});
  BmpInfo info;
  std::vector<uint32_t> out;
  ASSERT_TRUE(Decode(b, &info, &out));
  // Entry 0 gives red 255, green 0x11, blue 0. Entry 7 sits at palette byte 21, giving red 248,
  // green 0x11, blue 7. A 4-byte step would read entry 7 from byte 28 instead.
  EXPECT_EQ(out[0], 0xFF1100u);
  EXPECT_EQ(out[1], 0xF81107u);
}

}  // namespace
