// Test control of the headless sound device and sequencer: what was done to
// the buffers and which commands the sequencer received, frame by frame.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat::headless {

enum SoundOpKind : int32_t { SoundCreate, SoundStop, SoundRewind, SoundPlay, SoundRelease };

struct SoundOp {
  int32_t frame;
  SoundOpKind kind;
  int32_t slot;
  int32_t copy;
};

struct MusicCommand {
  int32_t frame;
  std::string command;
  int32_t result;
};

// Failure "audio": the device does not open. Failure "sound-buffer": no buffer
// can be made.
const std::vector<SoundOp>& SoundOps();
const std::vector<MusicCommand>& MusicCommands();
// "playing" or "stopped" for the open sequence; "" when none is open.
std::string MusicMode();

// The open sequence has reached its end: when it was playing it now reports
// "stopped", and a pending "play midi notify" posts MsgMciNotify successful.
void DeliverMusicEnd();

// Device closed, sequencer closed, both logs empty.
void ResetAudio();

}  // namespace plat::headless
