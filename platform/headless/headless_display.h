// Test access to the headless display: what reached the screen, how often the
// vertical blank was waited for, which display modes were asked for.
#pragma once
#include <cstdint>
#include <vector>

namespace plat::headless {

struct DisplayModeRecord {
  int32_t width;
  int32_t height;
  int32_t depth;
};

// Back to a fresh device (called by Reset too): nothing shown or recorded,
// desktop depth 32, the last frame kept.
void ResetDisplay();

void SetDesktopDepth(int32_t bits);
bool DisplayIsOpen();
int32_t PresentedFrames();
// The last frame shown, LastFrameWidth() x LastFrameHeight(); null before the
// first, and when it is not kept.
const uint32_t* LastFramePixels();
// Whether the display keeps a copy of each frame shown (on after Reset),
// decided when the display is made. Off, presenting copies nothing.
void KeepLastFrame(bool keep);
int32_t LastFrameWidth();
int32_t LastFrameHeight();
int32_t VSyncWaits();
const std::vector<DisplayModeRecord>& DisplayModes();
int32_t DisplayModeRestores();
// Loses every surface now; the next blit or present meets the loss.
void LoseAllSurfaces();

}  // namespace plat::headless
