#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include "platform/sdl/sdl_mixer_device.h"
#include "platform/sdl/soundfont_choice.h"
#include "platform/sdl/synth_log.h"

namespace {

int32_t Users = 0;
int32_t Rate = 44100;
int32_t BytesPerFrame = 4;
std::atomic<uint64_t> FramesMixed{0};
std::atomic<uint32_t> PeriodFrames{0};

// The sound effects open the device at start-up and the stage's tune again:
// a device that fails the same way both times is named once.
char LastFailure[256];

void SayFailure(const char* why) {
  if (why == nullptr) why = "";
  if (std::strncmp(LastFailure, why, sizeof LastFailure - 1) == 0) return;
  std::snprintf(LastFailure, sizeof LastFailure, "%s", why);
  std::fprintf(stderr, "SDL audio: %s\n", why);
}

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
    SayFailure(SDL_GetError());
    return false;
  }
  // A short period keeps the restart of a repeating tune close to its end.
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 512) != 0) {
    SayFailure(Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  LastFailure[0] = '\0';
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
  SdlChooseSoundFont();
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
