// Text rasterising for the credit lines: UTF-8 text in one of two Japanese
// faces, turned into a coverage mask the engine blends into its own buffer.
// The fonts are found through fontconfig or the usual Debian paths; the
// environment variable SHOOTER_FONT names a font file to use for both faces.
// A font file that will not open is named on stderr and the installed fonts
// stand in; with no font at all stderr says so once and nothing is printed.
#pragma once
#include <cstdint>

namespace plat {

enum : int32_t { TextFaceMincho = 0, TextFaceGothic = 1 };

enum : int32_t { TextBold = 1, TextItalic = 2, TextUnderline = 4 };
// Not a style: the line is rendered for this call only and not kept, so lines
// drawn once (the error box) leave the kept lines to those printed every frame.
enum : int32_t { TextNotKept = 8 };

struct TextMask {
  uint8_t* coverage;  // caller's buffer, rows capacityWidth apart, 0..255
  int32_t capacityWidth;
  int32_t capacityHeight;
  int32_t width;      // set by RenderText: the line's box, cut to the capacity
  int32_t height;
};

// Renders one line with its cell height in pixels. False, with an empty mask,
// when no font can be opened or the text is empty. Either face stands in for
// the other when only one can be opened.
bool RenderText(int32_t face, int32_t cellHeight, int32_t style, const char* utf8, TextMask* mask);

// The colour (0x00RRGGBB) of a pixel a mask covers by coverage 0..255: each
// channel the nearest to that share of the way from the background to the ink.
uint32_t BlendTextPixel(uint32_t background, uint32_t ink, uint8_t coverage);

// Looks up and opens both faces now, sized for the cell height, with the
// glyphs of plain ASCII text loaded: the font engine's start, the font files
// and each glyph's first load take milliseconds the first line would pay.
void OpenFonts(int32_t cellHeight);

// Closes the fonts opened so far.
void CloseFonts();

// Told about every line printed onto the back buffer (the headless backend
// reports it as an event; the SDL backend ignores it).
void NoteTextPrinted(int32_t x, int32_t y, const char* utf8);

// Whether the installed fonts are looked for (the headless backend hides them
// under its failure "fonts"; the SDL backend always looks).
bool InstalledFontsVisible();

}  // namespace plat
