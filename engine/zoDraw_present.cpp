// Ending a frame: the JitterRows transition step, the vertical-blank wait and
// the copy of the back buffer to the screen.
#include "engine/game_rand.h"
#include "engine/zoDraw_internal.h"
#include "platform/plat_display.h"

ScreenTransitionRecord ScreenTransition = {0, 0, 0, 0};
int32_t VSyncFlag = 1;

namespace zoDraw {

namespace {

// Rows of the old picture (object 1), every step-th row left open, the rest
// shaken sideways by a random amount that grows as the step counts down.
void DrawJitterRows(int32_t step, int32_t length) {
  // Outside 1..length the shift's divisor would be zero or negative.
  if (step < 1 || step > length) return;
  const int64_t divisor = 2 * (static_cast<int64_t>(length) - step) + 2;
  for (int32_t y = 0; y < ScreenHeight; ++y) {
    if (y % step == 0) continue;
    const int64_t x = (GameRand() % divisor) + step - 1 - length;
    DrawObjectOpaque(static_cast<int32_t>(x), y, 1, 0, y, ScreenWidth, y + 1);
  }
}

}  // namespace

void SetVSync(int32_t on) { VSyncFlag = on; }

void StartTransition(int32_t length) {
  // Without a display no Present counts the steps down, and every key would
  // read 0 for the rest of the run.
  if (!DisplayReady) return;
  CaptureToObject(1, 0, 0, ScreenWidth, ScreenHeight);
  ScreenTransition.type = TransitionJitterRows;
  ScreenTransition.length = length;
  ScreenTransition.step = length;
  ScreenTransition.direction = -1;
}

void Present() {
  if (!DisplayReady) return;
  if (ScreenTransition.step != 0) {
    DrawJitterRows(ScreenTransition.step, ScreenTransition.length);
    ScreenTransition.step += ScreenTransition.direction;
    if (ScreenTransition.direction == -1 && ScreenTransition.step < 1) {
      ScreenTransition.step = 0;
      ScreenTransition.direction = 0;
    }
  }
  if (VSyncFlag == 1) plat::DisplayWaitVerticalBlank();
  PollSurfaceLoss();
  if (BackBuffer.lost) {
    RestoreObjects();
    return;
  }
  if (!plat::DisplayPresent(BackBuffer.pixels, BackBuffer.width, BackBuffer.height)) {
    PollSurfaceLoss();
    RestoreObjects();
  }
}

}  // namespace zoDraw
