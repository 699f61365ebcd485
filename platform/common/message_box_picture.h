// The error box's picture, drawn with the game's own font (plat_text.h): a
// title strip, the message, the file it is about and an OK button, laid out
// to fit the room given. The window system's own boxes may have no font with
// Japanese glyphs; this one needs only the game's.
#pragma once
#include <cstdint>

namespace plat {

enum : int32_t {
  MessageBoxMaxWidth = 640,
  MessageBoxMaxHeight = 720,
  MessageBoxMaxLines = 32,      // title, message, file and button lines together
  MessageBoxLineBytes = 640,    // one drawn line's text, with its ellipsis
};

enum MessageBoxPart : int32_t { BoxPartTitle, BoxPartMessage, BoxPartFile, BoxPartButton };

// One line of text as drawn: its text, whose mask's top left is at x, y.
struct MessageBoxLine {
  int32_t part;
  int32_t x, y;
  char text[MessageBoxLineBytes];
};

enum : uint32_t {
  BoxFrameColor = 0x404040,
  BoxTitleColor = 0x1F3F7F,
  BoxTitleTextColor = 0xFFFFFF,
  BoxBodyColor = 0xF0F0F0,
  BoxTextColor = 0x000000,
  BoxButtonColor = 0xE1E1E1,
  BoxButtonFrameColor = 0x0078D7,
};

struct MessageBoxPicture {
  // 0x00RRGGBB, width x height, rows width apart (no padding).
  uint32_t pixels[MessageBoxMaxWidth * MessageBoxMaxHeight];
  int32_t width, height;
  int32_t buttonX, buttonY, buttonWidth, buttonHeight;
  int32_t textCell;  // the cell height every line is rendered with
  int32_t lineCount;
  MessageBoxLine lines[MessageBoxMaxLines];
};

// Composes the box for title, text and subject (a file's name, or null or
// empty for none) no larger than maxWidth x maxHeight. Lines too wide are
// wrapped; what still does not fit is cut where "…" stands: at the end of the
// message, at the start of the file's path (its name stays). False when no font
// can draw the text or the room is too small for a box.
bool ComposeMessageBox(const char* title, const char* text, const char* subject, int32_t maxWidth,
                       int32_t maxHeight, MessageBoxPicture* box);

}  // namespace plat
