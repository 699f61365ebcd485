// For tests/scripts/e2e_error_box.sh, preloaded into the game: a signal that
// comes at a known point of the program rather than at a moment of the
// clock. SIGNAL_AT_OPEN="SIGNAL N PREFIX" raises SIGNAL as the program opens
// the Nth file whose path starts with PREFIX; the handler has run by the time
// the open returns.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int open(const char* path, int flags, ...) {
  int mode = 0;
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list args;
    va_start(args, flags);
    mode = va_arg(args, int);
    va_end(args);
  }
  static int opened = 0;
  const char* wanted = std::getenv("SIGNAL_AT_OPEN");
  int signal = 0, nth = 0, prefix = 0;
  if (wanted != nullptr && std::sscanf(wanted, "%d %d %n", &signal, &nth, &prefix) == 2 &&
      std::strncmp(path, wanted + prefix, std::strlen(wanted + prefix)) == 0 && ++opened == nth) {
    raise(signal);
  }
  using OpenFunction = int (*)(const char*, int, ...);
  static const OpenFunction next = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, "open"));
  return next(path, flags, mode);
}
