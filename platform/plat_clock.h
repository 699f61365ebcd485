// Time services: the multimedia millisecond clock, the calendar, sleeping.
#pragma once
#include <cstdint>

namespace plat {

// Milliseconds since an arbitrary start, wrapping after 2^32 like timeGetTime.
uint32_t TimeGetTime();

// Seconds since the epoch; seeds the game's random generator.
int64_t CalendarTime();

// High-resolution counter for the earlier revision's frame limiter.
uint64_t PerformanceCounter();
uint64_t PerformanceFrequency();

// Smallest period the millisecond clock resolves, in ms.
uint32_t TimerMinPeriod();

void SleepMs(uint32_t ms);

// Sleeps until PerformanceCounter() reaches count; returns at once when it has.
void SleepUntilCounter(uint64_t count);

}  // namespace plat
