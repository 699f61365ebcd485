// Strict parser of the sequencer's command strings (see plat_music.h).
#pragma once
#include <cstddef>
#include <cstdint>

namespace plat {

enum MciVerb : int32_t { MciOpen, MciSeekStart, MciPlay, MciStop, MciClose, MciStatusMode };

struct MciCommand {
  MciVerb verb;
  bool notify;       // "play midi notify"
  const char* path;  // open: points into the command, not terminated
  size_t pathLength;
};

// MciOk, MciErrUnrecognized or MciErrBadPath (empty or over-long path, which
// is still handed out). The path of an open is everything between its fixed
// head and tail.
int32_t ParseMciCommand(const char* text, MciCommand* out);

}  // namespace plat
