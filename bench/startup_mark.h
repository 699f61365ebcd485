// The moment a start-up benchmark child counts as started: it writes the
// monotonic clock to fd 1 and leaves at once, so the driver sees the start-up
// alone, without the shutdown.
#pragma once
#include <time.h>
#include <unistd.h>

#include <cstdio>

inline void MarkStartedAndExit() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  char line[64];
  const int n = std::snprintf(line, sizeof line, "%lld\n",
                              static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
  if (n > 0 && write(1, line, static_cast<size_t>(n)) != n) _exit(3);
  _exit(0);
}
