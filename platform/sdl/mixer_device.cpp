#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "platform/sdl/sdl_mixer_device.h"
#include "platform/sdl/synth_log.h"

namespace {

int32_t Users = 0;
int32_t Rate = 44100;
int32_t BytesPerFrame = 4;
std::atomic<uint64_t> FramesMixed{0};
std::atomic<uint32_t> PeriodFrames{0};

// Runs on the audio thread after each mix: only counts.
void CountMixed(void*, Uint8*, int len) {
  const uint32_t frames = static_cast<uint32_t>(len / BytesPerFrame);
  PeriodFrames.store(frames, std::memory_order_relaxed);
  FramesMixed.fetch_add(frames, std::memory_order_release);
}

}  // namespace

bool SdlMixerAcquire() {
  if (Users > 0) {
    ++Users;
    return true;
  }
  SdlSynthLogThroughGame();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "SDL audio: %s\n", SDL_GetError());
    return false;
  }
  // A short period keeps the restart of a repeating tune close to its end.
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 512) != 0) {
    std::fprintf(stderr, "SDL audio: %s\n", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  int frequency = 44100;
  Uint16 format = AUDIO_S16SYS;
  int channels = 2;
  Mix_QuerySpec(&frequency, &format, &channels);
  Rate = frequency;
  BytesPerFrame = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
  if (BytesPerFrame <= 0) BytesPerFrame = 4;
  FramesMixed.store(0);
  Mix_SetPostMix(CountMixed, nullptr);
  Mix_Init(MIX_INIT_MID);
  // Debian's mixer finds the system's General MIDI font by itself; a player's
  // own font replaces it.
  const char* font = std::getenv("SHOOTER_SOUNDFONT");
  if (font != nullptr && font[0] != '\0') Mix_SetSoundFonts(font);
  Users = 1;
  return true;
}

void SdlMixerRelease() {
  if (Users == 0) return;
  if (--Users > 0) return;
  Mix_SetPostMix(nullptr, nullptr);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

uint64_t SdlMixerFramesMixed() { return FramesMixed.load(std::memory_order_acquire); }

int32_t SdlMixerRate() { return Rate; }

uint32_t SdlMixerPeriodFrames() { return PeriodFrames.load(std::memory_order_relaxed); }
