// Sound effects: one output device and a fixed table of static buffers, one
// per copy of a sound. A buffer plays its samples once from the start.
#pragma once
#include <cstdint>

namespace plat {

enum : int32_t { AudioSlotCount = 70, AudioCopyCount = 10 };

enum : uint16_t { WaveTagPcm = 1, WaveTagFloat = 3 };

// The fixed 16 bytes of a WAVE format.
struct AudioFormat {
  uint16_t formatTag;
  uint16_t channels;
  uint32_t samplesPerSec;
  uint32_t avgBytesPerSec;
  uint16_t blockAlign;
  uint16_t bitsPerSample;
};

// Formats a buffer can be made from: integer PCM of 8, 16 or 32 bits or
// 32-bit float, 1 to 8 channels, whole frames.
inline bool AudioFormatSupported(const AudioFormat& f) {
  const bool pcm = f.formatTag == WaveTagPcm &&
                   (f.bitsPerSample == 8 || f.bitsPerSample == 16 || f.bitsPerSample == 32);
  const bool flt = f.formatTag == WaveTagFloat && f.bitsPerSample == 32;
  if (!pcm && !flt) return false;
  if (f.channels < 1 || f.channels > 8) return false;
  if (f.samplesPerSec < 1000 || f.samplesPerSec > 384000) return false;
  return f.blockAlign == f.channels * (f.bitsPerSample / 8);
}

// false when no output device can be opened.
bool OpenAudio();
void CloseAudio();
bool AudioOpen();

// Makes the buffer of (slot, copy) from samples in the given format, converted
// for the device. false when the format is not supported, the samples hold no
// whole frame, or the device is not open.
bool CreateSoundBuffer(int32_t slot, int32_t copy, const AudioFormat& format,
                       const uint8_t* samples, uint32_t size);
// These do nothing for a buffer that does not exist.
void StopSoundBuffer(int32_t slot, int32_t copy);
void RewindSoundBuffer(int32_t slot, int32_t copy);
void PlaySoundBuffer(int32_t slot, int32_t copy);
void ReleaseSoundBuffer(int32_t slot, int32_t copy);
bool SoundBufferExists(int32_t slot, int32_t copy);

}  // namespace plat
