// zoSound: the 70-slot sound table with up to ten copies per sound, and MIDI
// music through the sequencer's command strings.
#pragma once
#include <cstdint>
#include <vector>

enum : int32_t { SoundSlotCount = 70, SoundCopyMax = 10, SoundNameMax = 30 };

struct SoundObject {
  int32_t inUse;
  int32_t copyCount;
  int32_t nextCopy;                // the copy the next round-robin play uses
  char name[SoundNameMax + 1];
  bool copies[SoundCopyMax];       // the copy's buffer exists
};

struct MidiStateRecord {
  int32_t open;    // a sequence is open under the alias "midi"
  int32_t repeat;  // play again when it ends
};

extern int32_t SoundEnabled;
extern SoundObject SoundTable[SoundSlotCount];
extern MidiStateRecord MidiState;

namespace zoSound {

int32_t Init();
// Every slot free: not in use, copy count 1, next copy 0, no name.
void ClearTable();
int32_t LoadObject(const char* name, int32_t copies);
// 0 on success; 1 on failure with both outputs empty.
int32_t ReadWaveFile(const char* path, std::vector<uint8_t>& format, uint32_t& formatSize,
                     std::vector<uint8_t>& data, uint32_t& dataSize);
void Play(int32_t sound, int32_t copy);
void Release();
// The sound table and the music state back to their start values, without a
// call to the platform (for in-process reruns).
void ResetState();

int32_t InitMidi();
void PlayMidi(const char* file, int32_t repeat);
void StopMidi();
void OnMidiNotify();
// The window procedure's share of the end-of-music notification.
void HandleMciNotify(int32_t wparam);
// 1 while a sequence is open.
int32_t MidiOpen();

}  // namespace zoSound
