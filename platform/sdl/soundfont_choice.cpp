#include "platform/sdl/soundfont_choice.h"

#include <SDL_mixer.h>
#include <fluidsynth.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/common/soundfont_file.h"
#include "platform/plat_system.h"
#include "platform/sdl/synth_log.h"

namespace {

struct SoundFontState {
  bool installedKnown;
  char installed[plat::MaxPathLength + 1];  // "" when there is none
  int ownFd;                                // the player's soundfont while the mixer names it, else -1
  struct stat checked;                      // ownFd as it was when checked
  char refusal[320];                        // the synthesizer's words against a soundfont
};

SoundFontState State = {false, {}, -1, {}, {}};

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

void FdName(int fd, char (&name)[32]) { std::snprintf(name, sizeof name, "/proc/self/fd/%d", fd); }

// The mixer ignores a soundfont its synthesizer refuses and plays the tune
// with no instruments, so the synthesizer is asked first, on a synthesizer of
// its own. Only the presets are read: the samples would wait until a note
// needs them. What it says against the file, or nullptr when it takes it.
const char* SynthRefusal(const char* name) {
  SdlSynthLogHold();
  fluid_settings_t* settings = new_fluid_settings();
  if (settings != nullptr) fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
  fluid_synth_t* synth = settings == nullptr ? nullptr : new_fluid_synth(settings);
  const bool taken = synth != nullptr && fluid_synth_sfload(synth, name, 0) != FLUID_FAILED;
  if (synth != nullptr) delete_fluid_synth(synth);
  if (settings != nullptr) delete_fluid_settings(settings);
  const char* said = SdlSynthLogResume();
  if (taken) return nullptr;
  // Only the player's path names his file.
  if (said == nullptr || std::strstr(said, name) != nullptr) return "the synthesizer refuses it";
  std::snprintf(State.refusal, sizeof State.refusal, "the synthesizer refuses it: %s", said);
  return State.refusal;
}

// The mixer opens its soundfonts by name, again for every tune, and splits a
// name at ':' and ';'. It is given instead the name of the file already open
// and checked, which holds neither and stays that file whatever happens to
// the path.
bool UseOwn(const char* path, const char** why) {
  const int fd = plat::OpenSoundFont(path, why);
  if (fd < 0) return false;
  char name[32];
  FdName(fd, name);
  struct stat held;
  struct stat named;
  if (fstat(fd, &held) != 0 || stat(name, &named) != 0 || held.st_dev != named.st_dev ||
      held.st_ino != named.st_ino) {
    *why = "its open file cannot be named to the synthesizer without /proc";
  } else {
    *why = SynthRefusal(name);
    if (*why == nullptr && Mix_SetSoundFonts(name) == 0) *why = Mix_GetError();
  }
  if (*why != nullptr) {
    close(fd);
    return false;
  }
  State.ownFd = fd;
  State.checked = held;
  return true;
}

// A list the mixer fails to take shows in the check for any soundfont.
void UseInstalled() {
  Mix_SetSoundFonts(State.installed[0] != '\0' ? State.installed : nullptr);
  if (!AnySoundFont(Mix_GetSoundFonts())) {
    std::fprintf(stderr,
                 "shooter: no soundfont found, so the music stays silent (install timgm6mb-soundfont, "
                 "or name a soundfont file in SHOOTER_SOUNDFONT)\n");
  }
}

void SayRefused(const char* own, const char* why) {
  std::fprintf(stderr, "shooter: SHOOTER_SOUNDFONT=%s: %s; the installed soundfont plays the music instead\n", own,
               why);
}

bool SameTimes(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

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
  const bool ownNamed = own != nullptr && own[0] != '\0';
  if (!ownNamed || !UseOwn(own, &why)) {
    if (ownNamed) SayRefused(own, why);
    UseInstalled();
  }
  if (previous >= 0) close(previous);
}

void SdlCheckSoundFontAgain() {
  if (State.ownFd < 0) return;
  struct stat now = {};
  if (fstat(State.ownFd, &now) == 0 && now.st_size == State.checked.st_size &&
      SameTimes(now.st_mtim, State.checked.st_mtim) && SameTimes(now.st_ctim, State.checked.st_ctim)) {
    return;
  }
  char name[32];
  FdName(State.ownFd, name);
  const char* why = plat::SoundFontRefusal(State.ownFd);
  if (why == nullptr) why = SynthRefusal(name);
  if (why == nullptr) {
    State.checked = now;
    return;
  }
  const char* own = std::getenv("SHOOTER_SOUNDFONT");
  SayRefused(own == nullptr ? "" : own, why);
  UseInstalled();
  close(State.ownFd);
  State.ownFd = -1;
}
