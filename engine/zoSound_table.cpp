// Sound effects: the table of loaded sounds and their copies.
#include <cstring>
#include <string>

#include "engine/wave_reader.h"
#include "engine/zoSound.h"
#include "engine/zoSystem.h"
#include "platform/plat_audio.h"
#include "platform/plat_system.h"

// Set to 1 only by a successful Init and back to 0 by Release and ResetState; LoadObject, Play and
// Release do nothing while it is 0.
int32_t SoundEnabled = 0;
SoundObject SoundTable[SoundSlotCount];

namespace zoSound {

namespace {

// Every box names the file on stderr, as the pictures' boxes do.
int32_t Fail(const char* message, const char* name) {
  // Shows the box with result -1, naming the file under the program's folder, and gives LoadObject
  // its -1 failure value.
  zoSystem::ReportErrorAbout("zoSound::LoadObject", message, -1,
                             zoSystem::GetProgramDir(0) + (name == nullptr ? "" : name));
  return -1;
}

// Only clears the flags; no platform buffer is stopped or released here.
void ForgetCopies(SoundObject& sound) {
  for (bool& made : sound.copies) made = false;
}

// The copy flags are left alone; LoadObject's failure path clears them through ReleaseCopies
// before calling this.
void EmptySlot(SoundObject& sound) {
  sound.inUse = 0;
  sound.copyCount = 1;
  sound.nextCopy = 0;
  sound.name[0] = '\0';
}

// Each made copy is stopped before its buffer is released, and its flag is cleared so a second
// call skips it.
void ReleaseCopies(int32_t slot) {
  SoundObject& sound = SoundTable[slot];
  for (int32_t c = 0; c < SoundCopyMax; ++c) {
    if (!sound.copies[c]) continue;
    plat::StopSoundBuffer(slot, c);
    plat::ReleaseSoundBuffer(slot, c);
    sound.copies[c] = false;
  }
}

// Reads the first 16 bytes of the format chunk as two 16-bit, two 32-bit and two 16-bit fields, so
// the chunk must hold at least that many bytes.
plat::AudioFormat FormatOf(const std::vector<uint8_t>& bytes) {
  const uint8_t* p = bytes.data();
  return plat::AudioFormat{WaveU16(p), WaveU16(p + 2), WaveU32(p + 4), WaveU32(p + 8),
                           WaveU16(p + 12), WaveU16(p + 14)};
}

}  // namespace

int32_t Init() {
  for (SoundObject& sound : SoundTable) ForgetCopies(sound);
  if (!plat::OpenAudio()) {
    SoundEnabled = 0;
    return 0;
  }
  SoundEnabled = 1;
  return 1;
}

void ClearTable() {
  for (SoundObject& sound : SoundTable) EmptySlot(sound);
}

int32_t LoadObject(const char* name, int32_t copies) {
  if (SoundEnabled == 0) return -1;
  // Compared before taking the absolute value: -2147483648 has none.
  if (copies > SoundCopyMax || copies < -SoundCopyMax) {
    return Fail("ミックス数が多過ぎます", name);
  }
  const int32_t count = copies < 0 ? -copies : copies;

  // First free slot wins, so a slot emptied by a failed load is taken again.
  int32_t slot = 0;
  while (slot < SoundSlotCount && SoundTable[slot].inUse) ++slot;
  if (slot == SoundSlotCount) return Fail("オブジェクト数が多過ぎます", name);

  // No sounds are built into the program, so a file that cannot be read ends
  // the search for one.
  std::vector<uint8_t> format;
  std::vector<uint8_t> data;
  uint32_t formatSize = 0;
  uint32_t dataSize = 0;
  const std::string& dir = zoSystem::GetProgramDir(0);
  const size_t nameLength = name == nullptr ? 0 : std::strlen(name);
  // A missing or empty name, or a path over the platform's limit, fails the same way as an
  // unreadable file.
  if (nameLength == 0 || dir.size() + nameLength > plat::MaxPathLength ||
      ReadWaveFile((dir + name).c_str(), format, formatSize, data, dataSize) != 0) {
    return Fail("WAVEリソースが見つかりません", name);
  }

  SoundObject& sound = SoundTable[slot];
  sound.copyCount = count;
  sound.nextCopy = 0;
  const plat::AudioFormat wave = FormatOf(format);
  // Every copy is built from the same file data: copies of -3 or 3 both make copies 0 to 2, and
  // with 0 none are made, so Play then refuses the slot.
  for (int32_t c = 0; c < count; ++c) {
    if (!plat::CreateSoundBuffer(slot, c, wave, data.data(), dataSize)) {
      // The copies already made go, and the slot is free again.
      ReleaseCopies(slot);
      EmptySlot(sound);
      return Fail("サウンドバッファが生成できません", name);
    }
    sound.copies[c] = true;
  }
  sound.inUse = 1;

  if (nameLength > SoundNameMax) {
    sound.name[0] = '\0';
    return Fail("ファイル名またはリソース名が長すぎます", name);
  }
  std::memcpy(sound.name, name, nameLength + 1);
  return slot;
}

void Play(int32_t sound, int32_t copy) {
  if (SoundEnabled == 0 || sound < 0 || sound >= SoundSlotCount) return;
  SoundObject& object = SoundTable[sound];
  if (!object.inUse || object.copyCount < 1 || copy >= object.copyCount) return;
  int32_t c = copy;
  // A negative copy takes the round robin: with copyCount 3 and nextCopy 2, copy 2 plays and
  // nextCopy wraps to 0.
  if (c < 0) {
    c = object.nextCopy;
    object.nextCopy = c + 1 >= object.copyCount ? 0 : c + 1;
  }
  if (c < 0 || c >= SoundCopyMax || !object.copies[c]) return;
  // Stopped and rewound first, so a copy that is still sounding restarts from its beginning.
  plat::StopSoundBuffer(sound, c);
  plat::RewindSoundBuffer(sound, c);
  plat::PlaySoundBuffer(sound, c);
}

void Release() {
  if (SoundEnabled == 0) return;
  for (int32_t slot = 0; slot < SoundSlotCount; ++slot) {
    if (SoundTable[slot].inUse) ReleaseCopies(slot);
  }
  plat::CloseAudio();
  // A play after shutdown must not reach a closed device.
  SoundEnabled = 0;
}

// Value-initialising clears the copy flags as well, without releasing any buffer.
void ResetState() {
  for (SoundObject& sound : SoundTable) sound = SoundObject{};
  SoundEnabled = 0;
  InitMidi();
}

}  // namespace zoSound
