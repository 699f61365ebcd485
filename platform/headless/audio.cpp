// Headless sound device: keeps which buffers exist and logs every operation.
#include <string>

#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_internal.h"
#include "platform/plat_audio.h"

namespace plat {

namespace {

// Only creation checks this; stop, rewind, play and release check only Buffers, which CloseAudio
// empties.
bool DeviceOpen = false;
// True from a successful CreateSoundBuffer until its release or CloseAudio. Creating over a made
// buffer simply records another create.
bool Buffers[AudioSlotCount][AudioCopyCount];
std::vector<headless::SoundOp> Ops;

bool ValidIndex(int32_t slot, int32_t copy) {
  return slot >= 0 && slot < AudioSlotCount && copy >= 0 && copy < AudioCopyCount;
}

// Names is indexed by kind, so it must keep SoundOpKind's order. Storing and tracing are
// independent, and each stored op carries the count of frames run so far.
void Record(headless::SoundOpKind kind, int32_t slot, int32_t copy) {
  static const char* const Names[] = {"create", "stop", "rewind", "play", "release"};
  if (headless::Recording()) Ops.push_back({headless::FramesRun(), kind, slot, copy});
  if (!headless::Tracing()) return;
  headless::Emit(std::string("event=sound op=") + Names[kind] + " slot=" + std::to_string(slot) +
                 " copy=" + std::to_string(copy));
}

void ForgetBuffers() {
  for (auto& slot : Buffers) {
    for (bool& made : slot) made = false;
  }
}

}  // namespace

// Closing first means a reopen forgets every buffer, and an injected "audio" failure leaves the
// device closed.
bool OpenAudio() {
  CloseAudio();
  if (headless::HasFailure("audio")) return false;
  DeviceOpen = true;
  return true;
}

void CloseAudio() {
  DeviceOpen = false;
  ForgetBuffers();
}

bool AudioOpen() { return DeviceOpen; }

// A refused create records nothing and leaves any buffer already made in that slot as it was.
bool CreateSoundBuffer(int32_t slot, int32_t copy, const AudioFormat& format,
                       const uint8_t* samples, uint32_t size) {
  if (!DeviceOpen || !ValidIndex(slot, copy) || samples == nullptr) return false;
  if (!AudioFormatSupported(format) || size < format.blockAlign) return false;
  if (headless::HasFailure("sound-buffer")) return false;
  Buffers[slot][copy] = true;
  Record(headless::SoundCreate, slot, copy);
  return true;
}

bool SoundBufferExists(int32_t slot, int32_t copy) {
  return ValidIndex(slot, copy) && Buffers[slot][copy];
}

// An op on a buffer that does not exist is neither recorded nor traced.
void StopSoundBuffer(int32_t slot, int32_t copy) {
  if (SoundBufferExists(slot, copy)) Record(headless::SoundStop, slot, copy);
}

void RewindSoundBuffer(int32_t slot, int32_t copy) {
  if (SoundBufferExists(slot, copy)) Record(headless::SoundRewind, slot, copy);
}

void PlaySoundBuffer(int32_t slot, int32_t copy) {
  if (SoundBufferExists(slot, copy)) Record(headless::SoundPlay, slot, copy);
}

void ReleaseSoundBuffer(int32_t slot, int32_t copy) {
  if (!SoundBufferExists(slot, copy)) return;
  Buffers[slot][copy] = false;
  Record(headless::SoundRelease, slot, copy);
}

namespace headless {

const std::vector<SoundOp>& SoundOps() { return Ops; }

namespace detail {

// Core's Reset calls this: no device, no buffers, no ops.
void ResetAudioState() {
  CloseAudio();
  Ops.clear();
}

}  // namespace detail

}  // namespace headless

}  // namespace plat
