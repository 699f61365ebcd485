// Uses fontconfig as the game does: a credit line rendered through the
// installed fonts, found by the game's own lookup, and the program ends with
// fontconfig still started, as the headless runner does at its frame limit.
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
