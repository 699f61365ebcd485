// Sound effects on SDL2_mixer: every copy of a sound is a mixer channel of its
// own with its own chunk, converted to the device's format once at load.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>

#include "platform/plat_audio.h"
#include "platform/sdl/sdl_mixer_device.h"

namespace plat {

namespace {

// One sound copy: the mixer chunk, the converted sample memory it plays from, and the mixer
// channel it alone plays on; a null chunk marks the place empty.
struct Buffer {
  Mix_Chunk* chunk;
  Uint8* samples;
  int32_t channel;
};

bool DeviceOpen = false;
Buffer Buffers[AudioSlotCount][AudioCopyCount];
int32_t ChannelsUsed = 0;

bool ValidIndex(int32_t slot, int32_t copy) {
  return slot >= 0 && slot < AudioSlotCount && copy >= 0 && copy < AudioCopyCount;
}

// Anything that is neither float, 8-bit nor 16-bit is taken as signed 32-bit little-endian
// samples.
SDL_AudioFormat SdlFormatOf(const AudioFormat& f) {
  if (f.formatTag == WaveTagFloat) return AUDIO_F32LSB;
  if (f.bitsPerSample == 8) return AUDIO_U8;
  if (f.bitsPerSample == 16) return AUDIO_S16LSB;
  return AUDIO_S32LSB;
}

Buffer* Find(int32_t slot, int32_t copy) {
  if (!ValidIndex(slot, copy) || Buffers[slot][copy].chunk == nullptr) return nullptr;
  return &Buffers[slot][copy];
}

}  // namespace

bool OpenAudio() {
  // Reopening first releases every buffer and the mixer hold taken before.
  CloseAudio();
  DeviceOpen = SdlMixerAcquire();
  return DeviceOpen;
}

void CloseAudio() {
  if (!DeviceOpen) return;
  for (int32_t s = 0; s < AudioSlotCount; ++s) {
    for (int32_t c = 0; c < AudioCopyCount; ++c) ReleaseSoundBuffer(s, c);
  }
  // Channel numbers restart from zero with the next device.
  ChannelsUsed = 0;
  DeviceOpen = false;
  SdlMixerRelease();
}

bool AudioOpen() { return DeviceOpen; }

bool CreateSoundBuffer(int32_t slot, int32_t copy, const AudioFormat& format,
                       const uint8_t* samples, uint32_t size) {
  if (!DeviceOpen || !ValidIndex(slot, copy) || samples == nullptr) return false;
  if (!AudioFormatSupported(format)) return false;
  // A trailing partial frame is dropped: with blockAlign 4 and size 10, whole is 8.
  const uint32_t whole = size - size % format.blockAlign;
  // The cap keeps whole inside an int for cvt.len, even after the conversion multiplies it.
  if (whole == 0 || whole > static_cast<uint32_t>(SDL_MAX_SINT32) / 16) return false;

  int deviceRate = 0;
  Uint16 deviceFormat = 0;
  int deviceChannels = 0;
  // Mix_QuerySpec returns 0 when the mixer has no device open.
  if (Mix_QuerySpec(&deviceRate, &deviceFormat, &deviceChannels) == 0) return false;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, SdlFormatOf(format), static_cast<Uint8>(format.channels),
                        static_cast<int>(format.samplesPerSec), deviceFormat,
                        static_cast<Uint8>(deviceChannels), deviceRate) < 0) {
    return false;
  }
  cvt.len = static_cast<int>(whole);
  // SDL converts in place, so the buffer has room for the data as it grows by len_mult.
  Uint8* converted = static_cast<Uint8*>(SDL_malloc(static_cast<size_t>(whole) * cvt.len_mult));
  if (converted == nullptr) return false;
  std::memcpy(converted, samples, whole);
  cvt.buf = converted;
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    SDL_free(converted);
    return false;
  }
  // With no conversion needed, the data is played as copied.
  const Uint32 length = static_cast<Uint32>(cvt.needed ? cvt.len_cvt : cvt.len);
  Mix_Chunk* chunk = Mix_QuickLoad_RAW(converted, length);
  if (chunk == nullptr) {
    SDL_free(converted);
    return false;
  }

  ReleaseSoundBuffer(slot, copy);
  // Each new buffer takes the next channel number; releasing one does not give its number back, so
  // the count falls only in CloseAudio.
  if (Mix_AllocateChannels(ChannelsUsed + 1) < ChannelsUsed + 1) {
    Mix_FreeChunk(chunk);
    SDL_free(converted);
    return false;
  }
  Buffers[slot][copy] = Buffer{chunk, converted, ChannelsUsed};
  ++ChannelsUsed;
  return true;
}

bool SoundBufferExists(int32_t slot, int32_t copy) { return Find(slot, copy) != nullptr; }

void StopSoundBuffer(int32_t slot, int32_t copy) {
  if (Buffer* b = Find(slot, copy)) Mix_HaltChannel(b->channel);
}

// A chunk always starts from its beginning when played, so there is nothing
// to move.
void RewindSoundBuffer(int32_t, int32_t) {}

void PlaySoundBuffer(int32_t slot, int32_t copy) {
  // Playing again on the copy's own channel cuts off its earlier play and starts from the
  // beginning.
  if (Buffer* b = Find(slot, copy)) Mix_PlayChannel(b->channel, b->chunk, 0);
}

void ReleaseSoundBuffer(int32_t slot, int32_t copy) {
  Buffer* b = Find(slot, copy);
  if (b == nullptr) return;
  Mix_HaltChannel(b->channel);
  Mix_FreeChunk(b->chunk);
  // The chunk was made over this memory with Mix_QuickLoad_RAW, so the memory is freed here.
  SDL_free(b->samples);
  *b = Buffer{nullptr, nullptr, -1};
}

}  // namespace plat
