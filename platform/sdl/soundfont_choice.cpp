#include "platform/sdl/soundfont_choice.h"

#include <SDL_mixer.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/common/soundfont_file.h"
#include "platform/plat_system.h"

namespace {

struct SoundFontState {
  bool installedKnown;
  char installed[plat::MaxPathLength + 1];  // "" when there is none
  int ownFd;                                // the player's soundfont while the mixer names it, else -1
};

SoundFontState State = {false, {}, -1};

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
      const int fd = plat::OpenSoundFont(path, &why);
      if (fd >= 0) {
        close(fd);
        return true;
      }
    }
    at += length;
    if (*at != '\0') ++at;
  }
  return false;
}

// The mixer opens its soundfonts by name, again for every tune, and splits a
// name at ':' and ';'. It is given instead the name of the file already open
// and checked, which holds neither and stays that file whatever happens to
// the path.
bool UseOwn(const char* path, const char** why) {
  const int fd = plat::OpenSoundFont(path, why);
  if (fd < 0) return false;
  char name[32];
  std::snprintf(name, sizeof name, "/proc/self/fd/%d", fd);
  struct stat held;
  struct stat named;
  if (fstat(fd, &held) != 0 || stat(name, &named) != 0 || held.st_dev != named.st_dev ||
      held.st_ino != named.st_ino) {
    *why = "its open file cannot be named to the synthesizer without /proc";
  } else if (Mix_SetSoundFonts(name) == 0) {
    *why = Mix_GetError();
  } else {
    State.ownFd = fd;
    return true;
  }
  close(fd);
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
  // Closed only once the mixer names another file.
  const int previous = State.ownFd;
  State.ownFd = -1;
  const char* own = std::getenv("SHOOTER_SOUNDFONT");
  const char* why = nullptr;
  const bool ownUsed = own != nullptr && own[0] != '\0' && UseOwn(own, &why);
  if (!ownUsed) {
    if (own != nullptr && own[0] != '\0') {
      std::fprintf(stderr, "shooter: SHOOTER_SOUNDFONT=%s: %s; the installed soundfont plays the music instead\n",
                   own, why);
    }
    // A list the mixer fails to take shows in the check below.
    Mix_SetSoundFonts(State.installed[0] != '\0' ? State.installed : nullptr);
  }
  if (previous >= 0) close(previous);
  if (!ownUsed && !AnySoundFont(Mix_GetSoundFonts())) {
    std::fprintf(stderr,
                 "shooter: no soundfont found, so the music stays silent (install timgm6mb-soundfont, "
                 "or name a soundfont file in SHOOTER_SOUNDFONT)\n");
  }
}
