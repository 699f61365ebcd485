// Key states, numbered waits and the frame clock.
#include "engine/zoDraw.h"
#include "engine/zoSystem.h"
#include "platform/plat_clock.h"
#include "platform/plat_window.h"

namespace {

enum : int32_t { WaitCount = 10 };

struct WaitSlot {
  uint32_t deadline;
  int32_t set;
};

WaitSlot WaitTable[WaitCount];

}  // namespace

float FrameDelta = 0.0f;
uint32_t FrameClock = 0;

namespace zoSystem {

void ReadKey(int32_t vk, int32_t& state) {
  if (plat::IsKeyDown(vk)) {
    state = state == KeyUp ? KeyPressed : KeyHeld;
  } else {
    state = (state == KeyPressed || state == KeyHeld) ? KeyReleased : KeyUp;
  }
  if (ScreenTransition.step != 0) state = KeyUp;
}

int32_t SetWait(int32_t n, uint32_t ms) {
  if (static_cast<uint32_t>(n) - 1u > 9u) {
    return ReportError("zoSystem::SetWait", "ウェイトNoが範囲外です", 0);
  }
  WaitTable[n - 1].deadline = plat::TimeGetTime() + ms;
  WaitTable[n - 1].set = 1;
  return 1;
}

int32_t WaitDone(int32_t n) {
  if (n < 1 || n > WaitCount) return 0;
  const WaitSlot& w = WaitTable[n - 1];
  if (!w.set) return 0;
  // By the signed distance, so a deadline just past the clock's wrap still waits.
  return static_cast<int32_t>(plat::TimeGetTime() - w.deadline) >= 0 ? 1 : 0;
}

void ClearWaits() {
  for (WaitSlot& w : WaitTable) w = WaitSlot{0, 0};
}

void ResetFrameClock() {
  FrameDelta = 0.0f;
  FrameClock = plat::TimeGetTime();
}

}  // namespace zoSystem
