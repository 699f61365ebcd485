// Uses fontconfig as the game does: a credit line rendered through the
// installed fonts, found by the game's own lookup, and the program ends with
// fontconfig still started, without the game's closing of its fonts.
// Given "forget", it also drops a pattern of its own without destroying it, as
// a slip in the game's font lookup would.
#include <fontconfig/fontconfig.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/plat_text.h"

namespace {

__attribute__((noinline)) void ForgetPattern() {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("IPAGothic"));
}

}  // namespace

// fontconfig is built without frame pointers, so the fast unwinder stops at
// its first frame and what its initialisation keeps would look like any
// fontconfig allocation. This program alone unwinds fully, so that the
// functions tests/lsan.supp names show: elsewhere it costs up to three times
// the time, and in the real window it deadlocks (an allocation while the
// software renderer registers its compiled code's unwind tables unwinds under
// the lock they are registered with). ASAN_OPTIONS overrides it.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

int main(int argc, char** argv) {
  const bool forget = argc > 1 && std::strcmp(argv[1], "forget") == 0;
  static uint8_t coverage[1024 * 16];
  plat::TextMask mask = {coverage, 1024, 16, 0, 0};
  if (!plat::RenderText(plat::TextFaceGothic, 12, 0, "2012 credits", &mask)) {
    std::fprintf(stderr, "fontconfig_leak: no installed font renders a line\n");
    return 2;
  }
  if (forget) ForgetPattern();
  return 0;
}
