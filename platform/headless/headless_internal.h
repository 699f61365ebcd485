// Shared between the parts of the headless backend.
#pragma once

namespace plat::headless::detail {

// Each part of the backend puts its own state back when the test control resets.
// Weak, so a part that is not linked in is simply skipped.
__attribute__((weak)) void ResetDisplayState();
__attribute__((weak)) void ResetAudioState();
__attribute__((weak)) void ResetMusicState();
void ResetFailures();

}  // namespace plat::headless::detail
