// Time services on SDL's clocks; none of them needs SDL to be initialised.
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

}  // namespace plat
