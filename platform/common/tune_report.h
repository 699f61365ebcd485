// Why a tune was not opened, said on stderr.
#pragma once
#include <cstddef>

namespace plat {

// "music PATH: not opened: WHY" on stderr, once for each path and reason: the
// game asks for its tune again at every start of a stage, and a player sees
// the reason once. A reason that changes is said again. SayTuneNotOpenedIn
// (plat_music.h) shares what was said.
void SayTuneNotOpened(const char* path, size_t pathLength, const char* why);

// The reason for a path the sequencer's commands cannot carry.
constexpr const char BadPathReason[] = "empty or too long a path";

// Forgets what was said (the headless platform's reset).
void ResetTuneReports();

}  // namespace plat
