// Lays out and draws the error box. Every width is measured by rendering the
// candidate line, so the wrap agrees with what is drawn to the pixel.
#include "platform/common/message_box_picture.h"

#include <cstring>

#include "platform/plat_text.h"

namespace plat {

namespace {

enum : int32_t {
  Frame = 1,
  TitleHeight = 26,
  MaxCell = 16,
  LineStep = 20,
  Margin = 14,
  FileGap = 6,       // between the message and the file's lines
  ButtonGap = 14,    // between the text and the button
  ButtonWidth = 88,
  ButtonHeight = 28,
  BottomMargin = 12,
  MinWidth = 280,
};

const char Ellipsis[] = "\xE2\x80\xA6";  // …
const char FileLabel[] = "\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB: ";  // ファイル:

// Scratch shared by measuring and drawing: nothing here is allocated.
struct Scratch {
  char line[MessageBoxLineBytes];
  char file[sizeof FileLabel + 4096];
  uint8_t coverage[MessageBoxMaxWidth * 2 * MaxCell];
};
Scratch Work;
int32_t Cell = MaxCell;  // the text's cell height for the box being composed

bool IsContinuation(char c) { return (static_cast<uint8_t>(c) & 0xC0) == 0x80; }

int32_t NextPoint(const char* s, int32_t at, int32_t end) {
  ++at;
  while (at < end && IsContinuation(s[at])) ++at;
  return at;
}

int32_t PreviousPoint(const char* s, int32_t at, int32_t begin) {
  --at;
  while (at > begin && IsContinuation(s[at])) --at;
  return at;
}

// before + s[from, to) + after into Work.line; false when it would not fit.
bool Join(const char* before, const char* s, int32_t from, int32_t to, const char* after) {
  const size_t a = std::strlen(before), b = static_cast<size_t>(to - from), c = std::strlen(after);
  if (a + b + c + 1 > sizeof Work.line) return false;
  std::memcpy(Work.line, before, a);
  std::memcpy(Work.line + a, s + from, b);
  std::memcpy(Work.line + a + b, after, c);
  Work.line[a + b + c] = '\0';
  return true;
}

// The rendered width of Work.line, or more than `limit` when wider.
int32_t Measure(int32_t limit) {
  TextMask mask{Work.coverage, limit + 1, 1, 0, 0};
  if (Work.line[0] == '\0') return 0;
  if (!RenderText(TextFaceGothic, Cell, TextNotKept, Work.line, &mask)) return limit + 1;
  return mask.width;
}

bool Fits(const char* before, const char* s, int32_t from, int32_t to, const char* after, int32_t width) {
  return Join(before, s, from, to, after) && Measure(width) <= width;
}

// Code point boundaries of s[from, end) after from, at most enough for one line.
enum : int32_t { BoundaryMax = MessageBoxLineBytes };
int32_t Boundaries[BoundaryMax];

int32_t CollectForward(const char* s, int32_t from, int32_t end) {
  int32_t count = 0;
  for (int32_t at = from; at < end && count < BoundaryMax && at - from < MessageBoxLineBytes - 8;) {
    at = NextPoint(s, at, end);
    Boundaries[count++] = at;
  }
  return count;
}

int32_t CollectBackward(const char* s, int32_t begin, int32_t to) {
  int32_t count = 0;
  for (int32_t at = to; at > begin && count < BoundaryMax && to - at < MessageBoxLineBytes - 8;) {
    at = PreviousPoint(s, at, begin);
    Boundaries[count++] = at;
  }
  return count;
}

// The longest line from `from` (before + s[from, end) + after) that fits; at
// least one code point, so a line always moves on.
int32_t LongestForward(const char* before, const char* s, int32_t from, int32_t end, const char* after,
                       int32_t width) {
  const int32_t count = CollectForward(s, from, end);
  int32_t lo = 1, hi = count;  // Boundaries[lo - 1] fits or is the minimum
  while (lo < hi) {
    const int32_t mid = (lo + hi + 1) / 2;
    if (Fits(before, s, from, Boundaries[mid - 1], after, width)) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return count > 0 ? Boundaries[lo - 1] : end;
}

// The longest line that ends at `to`, as above.
int32_t LongestBackward(const char* before, const char* s, int32_t begin, int32_t to, int32_t width) {
  const int32_t count = CollectBackward(s, begin, to);
  int32_t lo = 1, hi = count;
  while (lo < hi) {
    const int32_t mid = (lo + hi + 1) / 2;
    if (Fits(before, s, Boundaries[mid - 1], to, "", width)) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return count > 0 ? Boundaries[lo - 1] : begin;
}

// A break after the last space or '/' in the line's second half reads better
// than one inside a word; none there, the line breaks where it is full.
int32_t PreferredBreak(const char* s, int32_t from, int32_t to, int32_t end) {
  if (to >= end) return to;
  for (int32_t at = to; at > from + (to - from) / 2; --at) {
    if (s[at - 1] == ' ' || s[at - 1] == '/') return at;
  }
  return to;
}

void AddLine(MessageBoxPicture* box, int32_t part) {
  MessageBoxLine& line = box->lines[box->lineCount++];
  line.part = part;
  line.x = 0;
  line.y = 0;
  std::memcpy(line.text, Work.line, sizeof line.text);
}

// Wraps s into at most `limit` lines; with more to come, the last line ends in "…".
void WrapForward(const char* s, int32_t limit, int32_t width, int32_t part, MessageBoxPicture* box) {
  const int32_t end = static_cast<int32_t>(std::strlen(s));
  int32_t from = 0;
  for (int32_t n = 0; from < end && n < limit; ++n) {
    int32_t to = PreferredBreak(s, from, LongestForward("", s, from, end, "", width), end);
    if (n == limit - 1 && to < end) {
      to = LongestForward("", s, from, end, Ellipsis, width);
      Join("", s, from, to, Ellipsis);
    } else {
      Join("", s, from, to, "");
    }
    AddLine(box, part);
    from = to;
  }
}

int32_t CountForward(const char* s, int32_t limit, int32_t width) {
  const int32_t end = static_cast<int32_t>(std::strlen(s));
  int32_t from = 0, n = 0;
  while (from < end && n <= limit) {
    from = PreferredBreak(s, from, LongestForward("", s, from, end, "", width), end);
    ++n;
  }
  return n;
}

// Wraps from the end into `limit` lines, the first starting with "…": the end
// of a path (the file's name) is what tells most.
void WrapBackward(const char* s, int32_t limit, int32_t width, int32_t part, MessageBoxPicture* box) {
  const int32_t first = box->lineCount;
  int32_t to = static_cast<int32_t>(std::strlen(s));
  for (int32_t n = 0; n < limit && to > 0; ++n) {
    const bool top = n == limit - 1;
    const int32_t from = LongestBackward(top ? Ellipsis : "", s, 0, to, width);
    Join(top && from > 0 ? Ellipsis : "", s, from, to, "");
    AddLine(box, part);
    to = from;
  }
  for (int32_t a = first, b = box->lineCount - 1; a < b; ++a, --b) {
    const MessageBoxLine swap = box->lines[a];
    box->lines[a] = box->lines[b];
    box->lines[b] = swap;
  }
}

void Fill(MessageBoxPicture* box, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t color) {
  for (int32_t row = y; row < y + h; ++row) {
    for (int32_t col = x; col < x + w; ++col) box->pixels[row * box->width + col] = color;
  }
}

void Outline(MessageBoxPicture* box, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t color) {
  Fill(box, x, y, w, 1, color);
  Fill(box, x, y + h - 1, w, 1, color);
  Fill(box, x, y, 1, h, color);
  Fill(box, x + w - 1, y, 1, h, color);
}

// Draws a line's text over what is there, cut at the box's inner edge.
bool DrawLine(MessageBoxPicture* box, const MessageBoxLine& line, uint32_t background, uint32_t ink) {
  TextMask mask{Work.coverage, box->width - Frame - line.x, 2 * Cell, 0, 0};
  if (!RenderText(TextFaceGothic, Cell, TextNotKept, line.text, &mask)) return false;
  for (int32_t row = 0; row < mask.height && line.y + row < box->height - Frame; ++row) {
    for (int32_t col = 0; col < mask.width; ++col) {
      const uint8_t coverage = mask.coverage[row * mask.capacityWidth + col];
      box->pixels[(line.y + row) * box->width + line.x + col] = BlendTextPixel(background, ink, coverage);
    }
  }
  return true;
}

// The largest cell up to MaxCell at which the font draws '_': at some sizes
// its glyph falls below the line's box and is cut away, and a path that
// loses its underscores names another file.
int32_t ChooseCell() {
  for (int32_t cell = MaxCell; cell >= MaxCell - 3; --cell) {
    TextMask mask{Work.coverage, MaxCell * 2, MaxCell * 2, 0, 0};
    if (!RenderText(TextFaceGothic, cell, TextNotKept, "_", &mask)) return MaxCell;
    for (int32_t row = 0; row < mask.height; ++row) {
      for (int32_t col = 0; col < mask.width; ++col) {
        if (mask.coverage[row * mask.capacityWidth + col] != 0) return cell;
      }
    }
  }
  return MaxCell;
}

int32_t WidestLine(const MessageBoxPicture* box, int32_t width) {
  int32_t widest = 0;
  for (int32_t i = 0; i < box->lineCount; ++i) {
    std::memcpy(Work.line, box->lines[i].text, sizeof Work.line);
    const int32_t w = Measure(width);
    if (w > widest) widest = w;
  }
  return widest;
}

}  // namespace

bool ComposeMessageBox(const char* title, const char* text, const char* subject, int32_t maxWidth,
                       int32_t maxHeight, MessageBoxPicture* box) {
  box->width = 0;
  box->height = 0;
  box->lineCount = 0;
  box->textCell = 0;
  if (title == nullptr) title = "";
  if (text == nullptr) text = "";
  const bool hasFile = subject != nullptr && subject[0] != '\0';
  const int32_t outerWidth = maxWidth < MessageBoxMaxWidth ? maxWidth : MessageBoxMaxWidth;
  const int32_t outerHeight = maxHeight < MessageBoxMaxHeight ? maxHeight : MessageBoxMaxHeight;
  const int32_t fixedHeight = 2 * Frame + TitleHeight + Margin + (hasFile ? FileGap : 0) + ButtonGap +
                              ButtonHeight + BottomMargin;
  int32_t textLines = (outerHeight - fixedHeight) / LineStep;
  if (textLines > MessageBoxMaxLines - 2) textLines = MessageBoxMaxLines - 2;
  if (outerWidth < MinWidth || textLines < (hasFile ? 2 : 1)) return false;
  const int32_t inner = outerWidth - 2 * Frame - 2 * Margin;

  Cell = ChooseCell();
  box->textCell = Cell;
  // A font that cannot draw even a space: no box of ours.
  Work.line[0] = ' ';
  Work.line[1] = '\0';
  if (Measure(inner) > inner) return false;

  Join("", title, 0, static_cast<int32_t>(std::strlen(title)), "");
  AddLine(box, BoxPartTitle);
  if (hasFile) {
    const size_t labelLength = std::strlen(FileLabel), subjectLength = std::strlen(subject);
    const size_t kept = subjectLength < sizeof Work.file - labelLength - 1 ? subjectLength
                                                                           : sizeof Work.file - labelLength - 1;
    std::memcpy(Work.file, FileLabel, labelLength);
    std::memcpy(Work.file + labelLength, subject + (subjectLength - kept), kept);
    Work.file[labelLength + kept] = '\0';
    const int32_t fileNeeds = CountForward(Work.file, textLines, inner);
    const int32_t messageNeeds = CountForward(text, textLines, inner);
    // The message first, but the file keeps half the room when both are long.
    int32_t messageLines = messageNeeds;
    if (messageLines > textLines - 1) messageLines = textLines - 1;
    if (messageLines + fileNeeds > textLines && messageLines > textLines / 2) {
      messageLines = fileNeeds < textLines / 2 ? textLines - fileNeeds : textLines / 2;
    }
    WrapForward(text, messageLines, inner, BoxPartMessage, box);
    const int32_t fileLines = textLines - (box->lineCount - 1);
    if (fileNeeds <= fileLines) {
      WrapForward(Work.file, fileLines, inner, BoxPartFile, box);
    } else {
      WrapBackward(Work.file, fileLines, inner, BoxPartFile, box);
    }
  } else {
    WrapForward(text, textLines, inner, BoxPartMessage, box);
  }
  Join("", "OK", 0, 2, "");
  AddLine(box, BoxPartButton);

  // Sized to the widest line, the title's included.
  int32_t width = WidestLine(box, inner) + 2 * Frame + 2 * Margin;
  if (width < MinWidth) width = MinWidth;
  if (width > outerWidth) width = outerWidth;
  int32_t messageCount = 0, fileCount = 0;
  for (int32_t i = 0; i < box->lineCount; ++i) {
    messageCount += box->lines[i].part == BoxPartMessage ? 1 : 0;
    fileCount += box->lines[i].part == BoxPartFile ? 1 : 0;
  }
  const int32_t textTop = Frame + TitleHeight + Margin;
  const int32_t fileTop = textTop + messageCount * LineStep + (fileCount > 0 ? FileGap : 0);
  box->buttonWidth = ButtonWidth;
  box->buttonHeight = ButtonHeight;
  box->buttonX = (width - ButtonWidth) / 2;
  box->buttonY = fileTop + fileCount * LineStep + ButtonGap;
  box->width = width;
  box->height = box->buttonY + ButtonHeight + BottomMargin + Frame;

  Fill(box, 0, 0, box->width, box->height, BoxBodyColor);
  Outline(box, 0, 0, box->width, box->height, BoxFrameColor);
  Fill(box, Frame, Frame, box->width - 2 * Frame, TitleHeight, BoxTitleColor);
  Fill(box, box->buttonX, box->buttonY, ButtonWidth, ButtonHeight, BoxButtonColor);
  Outline(box, box->buttonX, box->buttonY, ButtonWidth, ButtonHeight, BoxButtonFrameColor);

  int32_t messageAt = textTop, fileAt = fileTop;
  for (int32_t i = 0; i < box->lineCount; ++i) {
    MessageBoxLine& line = box->lines[i];
    uint32_t background = BoxBodyColor, ink = BoxTextColor;
    line.x = Frame + Margin;
    switch (line.part) {
      case BoxPartTitle:
        line.x = Frame + Margin / 2 + 2;
        line.y = Frame + (TitleHeight - Cell) / 2;
        background = BoxTitleColor;
        ink = BoxTitleTextColor;
        break;
      case BoxPartMessage:
        line.y = messageAt;
        messageAt += LineStep;
        break;
      case BoxPartFile:
        line.y = fileAt;
        fileAt += LineStep;
        break;
      default: {
        std::memcpy(Work.line, line.text, sizeof Work.line);
        line.x = box->buttonX + (ButtonWidth - Measure(ButtonWidth)) / 2;
        line.y = box->buttonY + (ButtonHeight - Cell) / 2;
        background = BoxButtonColor;
        break;
      }
    }
    // An empty title or message draws nothing, and is no failure.
    if (line.text[0] != '\0' && !DrawLine(box, line, background, ink)) return false;
  }
  return true;
}

}  // namespace plat
