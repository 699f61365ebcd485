// Sleeping to a counter deadline on the virtual clock: the time passes at
// once, rounded up to the whole milliseconds the clock counts.
#include <cstdint>

#include "platform/headless/headless.h"
#include "platform/plat_clock.h"

namespace plat {

void SleepUntilCounter(uint64_t count) {
  const uint64_t now = PerformanceCounter();
  const uint64_t frequency = PerformanceFrequency();
  if (now >= count || frequency == 0) return;
  const uint64_t ticks = count - now;
  uint64_t ms = ticks / frequency * 1000 + ((ticks % frequency) * 1000 + frequency - 1) / frequency;
  if (ms > UINT32_MAX) ms = UINT32_MAX;
  headless::AdvanceClock(static_cast<uint32_t>(ms));
}

}  // namespace plat
