// Start-up benchmark child: the headless runner's start-up (display, every
// picture and sound, fonts, credit lines) up to the end of its first frame.
// Run by shooter_startup_bench, which reads the moment from stdout.
#include "bench/startup_mark.h"
#include "game/shell.h"
#include "platform/headless/headless.h"

int main() {
  plat::headless::Reset();
  plat::headless::SetRecording(false);
  AfterFrameHook = [] { MarkStartedAndExit(); };
  WinMain();
  return 2;  // the first frame never came
}
