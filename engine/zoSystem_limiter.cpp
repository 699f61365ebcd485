// The earlier revision's frame limiter at 60 frames a second, on top of the
// vertical-blank wait; between frames it sleeps.
#include "engine/zoDraw.h"
#include "engine/zoSystem.h"
#include "platform/plat_clock.h"

namespace {

struct FrameLimiterState {
  int64_t fps;
  int32_t useCounter;      // the high-resolution counter is used
  int32_t useTimeGetTime;  // else which millisecond clock
  int64_t period;          // counter ticks or milliseconds
  int64_t lastCount;
  uint32_t previousFrameTime;
  int32_t enabled;
};

FrameLimiterState FrameLimiter;

uint32_t LimiterClock() {
  // Both millisecond clocks are the same clock here.
  return plat::TimeGetTime();
}

int64_t LimiterNow() {
  return FrameLimiter.useCounter ? static_cast<int64_t>(plat::PerformanceCounter())
                                 : static_cast<int64_t>(LimiterClock());
}

// Polling for the next frame would keep a whole core busy: sleep until it is
// due instead. The loop's next pass then takes the messages that came in
// meanwhile and runs the frame.
void SleepUntilDue() {
  const int64_t due = FrameLimiter.lastCount + FrameLimiter.period;
  if (FrameLimiter.useCounter) {
    plat::SleepUntilCounter(static_cast<uint64_t>(due));
  } else {
    const int64_t left = due - LimiterNow();
    if (left > 0) plat::SleepMs(static_cast<uint32_t>(left));
  }
}

}  // namespace

namespace zoSystem {

int32_t SetFrameRate(int64_t fps) {
  FrameLimiter.fps = fps;
  FrameLimiter.useTimeGetTime = plat::TimerMinPeriod() < 10 ? 1 : 0;
  uint64_t frequency = plat::PerformanceFrequency();
  if (frequency != 0) {
    FrameLimiter.useCounter = 1;
    FrameLimiter.period = fps > 0 ? static_cast<int64_t>(frequency) / fps : 0;
  } else {
    FrameLimiter.useCounter = 0;
    FrameLimiter.period = fps > 0 ? 1000 / fps : 0;
  }
  FrameLimiter.lastCount = LimiterNow();
  FrameLimiter.previousFrameTime = LimiterClock();
  return 1;
}

int32_t FrameDue() {
  int64_t now = LimiterNow();
  if (now < FrameLimiter.lastCount) FrameLimiter.lastCount = now;
  if (FrameLimiter.enabled && now - FrameLimiter.lastCount < FrameLimiter.period) {
    SleepUntilDue();
    return 0;
  }
  FrameLimiter.lastCount = now;
  uint32_t clock = LimiterClock();
  FrameDelta = static_cast<float>(clock - FrameLimiter.previousFrameTime) / 1000.0f;
  FrameLimiter.previousFrameTime = clock;
  return 1;
}

void ResetLimiter() { FrameLimiter = FrameLimiterState(); }

void InitTiming() {
  ResetLimiter();
  SetFrameRate(60);
  FrameLimiter.enabled = 1;
  zoDraw::SetVSync(0);
}

void EndTiming() {}

}  // namespace zoSystem
