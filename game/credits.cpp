#include "game/credits.h"

#include "engine/zoDraw.h"
#include "layout/layout.h"

// Lines 1 and 6 carry the release year, which the earlier build had one lower.
// Each line fits the 300 pixels between its left edge (60 into the play field)
// and the right edge of the narrow layouts' screen.
// The game is this project's own work, so the last line names the project.
static const char* const AuthorLine = "by the shooter project - thank you for playing";

static const char* const LaterCredits[CreditLineCount] = {
    "2012 ZORVANDELIK SF SHOOTING VERSION2",
    "2005 LANTERN QUARRY - block puzzle",
    "2007 ORBIT FERRY RUN - space trader",
    "2009 MOSSBACK DEPTHS - dungeon crawl",
    "2010 TIN RIVER RALLY - toy racing",
    "2012 HALCYON GRID - tile strategy",
    AuthorLine,
};

static const char* const EarlierCredits[CreditLineCount] = {
    "2011 ZORVANDELIK SF SHOOTING VERSION2",
    "2005 LANTERN QUARRY - block puzzle",
    "2007 ORBIT FERRY RUN - space trader",
    "2009 MOSSBACK DEPTHS - dungeon crawl",
    "2010 TIN RIVER RALLY - toy racing",
    "2011 HALCYON GRID - tile strategy",
    AuthorLine,
};

const char* RevisionCreditLine(int32_t revision2011, int32_t line) {
  if (line < 0 || line >= CreditLineCount) return "";
  return revision2011 ? EarlierCredits[line] : LaterCredits[line];
}

const char* CreditLine(int32_t line) { return RevisionCreditLine(Revision2011, line); }

constexpr uint32_t White = 0xFFFFFF;  // COLORREF, 0x00BBGGRR
constexpr uint32_t Navy = 0x800000;   // RGB(0, 0, 128)

static void HoldCreditFont() {
  zoDraw::CreateTextFont(1, 12, 0, 0, 0, 0);  // gothic face, normal weight
  zoDraw::SetTextColors(White, Navy, 0);       // opaque band behind the text
}

void DrawCreditLine(int32_t x, int32_t y, const char* text) {
  HoldCreditFont();
  zoDraw::PrintText(x, y, text);
  zoDraw::ReleaseTextFont();
}

void PrepareCreditLines() {
  for (int32_t line = 0; line < CreditLineCount; line++) {
    HoldCreditFont();
    zoDraw::PrepareText(CreditLine(line));
    zoDraw::ReleaseTextFont();
  }
}
