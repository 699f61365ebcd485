// Time services on SDL's clocks; none of them needs SDL to be initialised.
#include <time.h>

#include <ctime>

#include <SDL.h>

#include "platform/plat_clock.h"

namespace plat {

uint32_t TimeGetTime() { return static_cast<uint32_t>(SDL_GetTicks64()); }

int64_t CalendarTime() { return static_cast<int64_t>(std::time(nullptr)); }

uint64_t PerformanceCounter() { return SDL_GetPerformanceCounter(); }

uint64_t PerformanceFrequency() { return SDL_GetPerformanceFrequency(); }

uint32_t TimerMinPeriod() { return 1; }

void SleepMs(uint32_t ms) { SDL_Delay(ms); }

void SleepUntilCounter(uint64_t count) {
  // Finer than SDL_Delay's whole milliseconds, so a frame limiter that sleeps
  // to its deadline does not drift a fraction of a millisecond every frame.
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  for (;;) {
    const uint64_t now = SDL_GetPerformanceCounter();
    if (now >= count) return;
    double seconds = static_cast<double>(count - now) / frequency;
    if (seconds > 1.0) seconds = 1.0;
    const long nanoseconds = static_cast<long>(seconds * 1e9);
    timespec span = {nanoseconds / 1000000000L, nanoseconds % 1000000000L};
    nanosleep(&span, nullptr);
  }
}

}  // namespace plat
