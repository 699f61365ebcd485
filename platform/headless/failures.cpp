// Injected failures. The list below is the one place their names are kept:
// the runner refuses any other name, and a check for a name missing here
// stops the program, so the two cannot drift apart.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "platform/headless/headless.h"
#include "platform/headless/headless_internal.h"

namespace {

// What fails, by name (the README lists them too).
const char* const Failures[] = {
    "window",                                              // the main window
    "display", "coop", "mode", "primary", "backbuffer",    // the display's set-up steps
    "clipper", "clipper-window", "clipper-attach",         // windowed layouts only
    "object0", "object1", "object2", "object3",            // the engine's internal pictures
    "audio",                                               // the sound device
    "sound-buffer",                                        // every sound buffer
    "fonts",                                               // the installed fonts (SHOOTER_FONT still opens)
    "memory",                                              // every new large block (pixels, picture reading)
};
// Failures that happen at a frame: "name@N".
const char* const FrameFailures[] = {
    "lost",  // every surface is lost once frame N has been reached
};

std::set<std::string> Injected;

bool Listed(const char* const* names, size_t count, const char* name, size_t length) {
  for (size_t i = 0; i < count; ++i) {
    if (std::strlen(names[i]) == length && std::strncmp(names[i], name, length) == 0) return true;
  }
  return false;
}

// N of "name@N": digits only, within int32.
int32_t FrameOf(const char* digits) {
  if (*digits < '0' || *digits > '9') return -1;
  char* end = nullptr;
  const long n = std::strtol(digits, &end, 10);
  if (*end != '\0' || n < 0 || n > INT32_MAX) return -1;
  return static_cast<int32_t>(n);
}

void RequireListed(const char* const* names, size_t count, const std::string& name) {
  if (Listed(names, count, name.c_str(), name.size())) return;
  std::fprintf(stderr, "headless: the failure \"%s\" is checked but not in the list of failures\n",
               name.c_str());
  std::abort();
}

}  // namespace

namespace plat::headless {

bool KnownFailure(const std::string& what) {
  constexpr size_t plain = sizeof Failures / sizeof Failures[0];
  constexpr size_t framed = sizeof FrameFailures / sizeof FrameFailures[0];
  const size_t at = what.find('@');
  if (at == std::string::npos) return Listed(Failures, plain, what.c_str(), what.size());
  return Listed(FrameFailures, framed, what.c_str(), at) && FrameOf(what.c_str() + at + 1) >= 0;
}

std::string KnownFailureNames() {
  std::string names;
  for (const char* name : Failures) names += std::string(names.empty() ? "" : ", ") + name;
  for (const char* name : FrameFailures) names += std::string(", ") + name + "@N";
  return names;
}

bool AddFailure(const std::string& what) {
  if (!KnownFailure(what)) return false;
  Injected.insert(what);
  return true;
}

bool HasFailure(const std::string& what) {
  RequireListed(Failures, sizeof Failures / sizeof Failures[0], what);
  return Injected.count(what) != 0;
}

int32_t FailureFrame(const std::string& name) {
  RequireListed(FrameFailures, sizeof FrameFailures / sizeof FrameFailures[0], name);
  for (const std::string& f : Injected) {
    if (f.size() > name.size() && f.compare(0, name.size(), name) == 0 && f[name.size()] == '@') {
      return FrameOf(f.c_str() + name.size() + 1);
    }
  }
  return -1;
}

void detail::ResetFailures() { Injected.clear(); }

}  // namespace plat::headless
