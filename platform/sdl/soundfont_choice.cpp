#include "platform/sdl/soundfont_choice.h"

#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/common/soundfont_file.h"
#include "platform/plat_system.h"

namespace {

struct SoundFontState {
  bool installedKnown;
  char installed[plat::MaxPathLength + 1];  // "" when there is none
};

SoundFontState State = {};

// The mixer takes a list of paths, split at ':' and ';'.
bool AnySoundFont(const char* list) {
  if (list == nullptr) return false;
  char path[plat::MaxPathLength + 1];
  for (const char* at = list; *at != '\0';) {
    const size_t length = std::strcspn(at, ":;");
    if (length > 0 && length <= plat::MaxPathLength) {
      std::memcpy(path, at, length);
      path[length] = '\0';
      const char* why = nullptr;
      if (plat::LooksLikeSoundFont(path, &why)) return true;
    }
    at += length;
    if (*at != '\0') ++at;
  }
  return false;
}

}  // namespace

void SdlChooseSoundFont() {
  // Setting a font forgets the mixer's default, so it is kept aside first.
  if (!State.installedKnown) {
    const char* installed = Mix_GetSoundFonts();
    std::snprintf(State.installed, sizeof State.installed, "%s", installed == nullptr ? "" : installed);
    State.installedKnown = true;
  }
  const char* own = std::getenv("SHOOTER_SOUNDFONT");
  const char* why = nullptr;
  if (own != nullptr && own[0] != '\0' && plat::LooksLikeSoundFont(own, &why)) {
    Mix_SetSoundFonts(own);
    return;
  }
  if (own != nullptr && own[0] != '\0') {
    std::fprintf(stderr, "shooter: SHOOTER_SOUNDFONT=%s: %s; the installed soundfont plays the music instead\n",
                 own, why);
  }
  Mix_SetSoundFonts(State.installed[0] != '\0' ? State.installed : nullptr);
  if (!AnySoundFont(Mix_GetSoundFonts())) {
    std::fprintf(stderr,
                 "shooter: no soundfont found, so the music stays silent (install timgm6mb-soundfont, "
                 "or name a soundfont file in SHOOTER_SOUNDFONT)\n");
  }
}
