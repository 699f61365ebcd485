// Credit text: a print sequence sets a font and colours, then prints lines of
// UTF-8 text straight onto the back buffer, ignoring the clip rectangle.
#include <cstring>

#include "engine/zoDraw_internal.h"
#include "platform/plat_text.h"

namespace zoDraw {

namespace {

struct FontDescription {
  int32_t height;
  int32_t width;
  int32_t escapement;  // tenths of a degree; lines are always drawn level
  int32_t weight;
  uint8_t italic;
  uint8_t underline;
  uint8_t charSet;
  char faceName[32];
};

const char* const MinchoFaceName = "標準明朝";
const char* const GothicFaceName = "標準ゴシック";
constexpr uint8_t ShiftJisCharSet = 128;
// The credit lines' cell, and the one a zero height gets.
constexpr int32_t DefaultCellHeight = 12;

enum : int32_t { MaskWidth = 2048, MaskHeight = 128 };

// A static record rather than one allocated at start-up, so a print sequence
// can never meet a missing description.
FontDescription LogFont = {};
bool TextContextHeld = false;
uint32_t TextColor = 0x000000;  // COLORREF
uint32_t BackColor = 0xFFFFFF;
bool TransparentBack = false;
uint8_t Coverage[MaskWidth * MaskHeight];

void CopyFaceName(const char* face) {
  std::strncpy(LogFont.faceName, face, sizeof LogFont.faceName - 1);
  LogFont.faceName[sizeof LogFont.faceName - 1] = '\0';
}

}  // namespace

void ResetTextState() {
  LogFont = FontDescription{};
  TextContextHeld = false;
  TextColor = 0x000000;
  BackColor = 0xFFFFFF;
  TransparentBack = false;
}

void MakeTextDescription() {
  LogFont = FontDescription{};
  TextContextHeld = false;
  plat::OpenFonts(DefaultCellHeight);
}

void CreateTextFont(int32_t face, int32_t height, int32_t angle, int32_t weight, int32_t italic,
                    int32_t underline) {
  if (face == 0) CopyFaceName(MinchoFaceName);
  if (face == 1) CopyFaceName(GothicFaceName);
  LogFont.height = height;
  LogFont.width = 0;
  LogFont.escapement = static_cast<int32_t>(static_cast<uint32_t>(angle) * 10u);
  LogFont.weight = weight == 1 ? 700 : (weight == 0 ? 400 : 0);
  LogFont.italic = static_cast<uint8_t>(italic & 0xFF);
  LogFont.underline = static_cast<uint8_t>(underline & 0xFF);
  LogFont.charSet = ShiftJisCharSet;
  // Without a back buffer there is nothing to print on.
  TextContextHeld = DisplayReady;
}

void SetTextColors(uint32_t textColor, uint32_t backColor, int32_t transparent) {
  if (!TextContextHeld) return;
  TextColor = textColor;
  BackColor = backColor;
  TransparentBack = transparent != 0;
}

// Renders a line in the held font description into the coverage mask.
static bool RenderHeldFont(const char* utf8, plat::TextMask* mask) {
  const int32_t face =
      std::strcmp(LogFont.faceName, MinchoFaceName) == 0 ? plat::TextFaceMincho : plat::TextFaceGothic;
  int32_t cell = LogFont.height > 0 ? LogFont.height : -LogFont.height;
  if (cell == 0 || cell > MaskHeight) cell = LogFont.height == 0 ? DefaultCellHeight : MaskHeight;
  int32_t style = 0;
  if (LogFont.weight >= 600) style |= plat::TextBold;
  if (LogFont.italic != 0) style |= plat::TextItalic;
  if (LogFont.underline != 0) style |= plat::TextUnderline;
  *mask = plat::TextMask{Coverage, MaskWidth, MaskHeight, 0, 0};
  return plat::RenderText(face, cell, style, utf8, mask);
}

void PrepareText(const char* utf8) {
  if (!TextContextHeld || !DisplayReady || utf8 == nullptr) return;
  plat::TextMask mask;
  RenderHeldFont(utf8, &mask);
}

void PrintText(int32_t x, int32_t y, const char* utf8) {
  if (!TextContextHeld || !DisplayReady || utf8 == nullptr) return;
  plat::NoteTextPrinted(x, y, utf8);

  plat::TextMask mask;
  if (!RenderHeldFont(utf8, &mask)) return;

  const uint32_t fore = ColorRefToRgb(TextColor);
  const uint32_t back = ColorRefToRgb(BackColor);
  // Clipped to the back buffer only.
  for (int32_t row = 0; row < mask.height; ++row) {
    const int64_t dy = static_cast<int64_t>(y) + row;
    if (dy < 0 || dy >= BackBuffer.height) continue;
    uint32_t* line = BackBuffer.pixels + dy * BackBuffer.width;
    const uint8_t* cov = Coverage + static_cast<size_t>(row) * MaskWidth;
    for (int32_t col = 0; col < mask.width; ++col) {
      const int64_t dx = static_cast<int64_t>(x) + col;
      if (dx < 0 || dx >= BackBuffer.width) continue;
      const uint32_t under = TransparentBack ? line[dx] : back;
      line[dx] = ToSurfacePixel(plat::BlendTextPixel(under, fore, cov[col]));
    }
  }
}

void ReleaseTextFont() { TextContextHeld = false; }

void FreeLogFont() {
  LogFont = FontDescription{};
  TextContextHeld = false;
}

}  // namespace zoDraw
