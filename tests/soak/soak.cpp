// Random input for many frames: keys, mouse moves and clicks, activation
// changes and now and then a jump to another state, so every part of the game
// runs under input nobody scripted. Meant for the sanitizer build; it also
// watches the resident memory, which must not grow once play has started.
//
//   shooter_soak [--seed N] [--frames N] [--assets DIR]
// Exit status 0 when the run ended by itself and memory stayed flat, 1 otherwise.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/game_rand.h"
#include "game/shell.h"
#include "platform/headless/headless.h"

namespace {

// The generator of the input, apart from the game's own.
uint64_t InputState = 1;
uint32_t Next() {
  InputState = InputState * 6364136223846793005ull + 1442695040888963407ull;
  return static_cast<uint32_t>(InputState >> 33);
}
int32_t Below(int32_t n) { return static_cast<int32_t>(Next() % static_cast<uint32_t>(n)); }

// Play keys, title and prompt keys (no ESC: that would end the run).
const int32_t Keys[] = {37, 38, 39, 40, 'C', 'V', 'B', 'N', 'M', 16, 17,
                        'S', 'T', 'Y', 'O', 'K', 13, 32, 'Q', 18, 121};

long ResidentKb() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  long pages = 0, resident = 0;
  const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
  std::fclose(f);
  return read == 2 ? resident * 4 : 0;
}

int32_t Frames = 20000;
long BaselineKb = 0;
long PeakKb = 0;

// Input for the next frame, decided after each frame.
void AfterFrame() {
  const int32_t next = plat::headless::FramesRun();
  const int32_t events = Below(4);
  for (int32_t e = 0; e < events; e++) {
    plat::Message m{plat::MsgNone, 0, 0, 0};
    const int32_t what = Below(100);
    if (what < 55) {
      m.kind = Below(3) ? plat::MsgKeyDown : plat::MsgKeyUp;
      m.wparam = Keys[Below(static_cast<int32_t>(sizeof Keys / sizeof Keys[0]))];
      // T and S too often would keep the game on the title or paused.
      if ((m.wparam == 'T' || m.wparam == 'S') && Below(20)) m.wparam = 39;
    } else if (what < 80) {
      m.kind = plat::MsgMouseMove;
      m.x = Below(1000) - 100;
      m.y = Below(800) - 100;
    } else if (what < 95) {
      const plat::MessageKind kinds[] = {plat::MsgLButtonDown, plat::MsgLButtonUp, plat::MsgRButtonDown,
                                         plat::MsgRButtonUp, plat::MsgLButtonDblClk, plat::MsgRButtonDblClk};
      m.kind = kinds[Below(6)];
    } else if (what < 98) {
      // Away for a while: no frame runs in full screen until the program is
      // active again, so the return is scripted with it.
      plat::headless::ScriptMessage(next, plat::Message{plat::MsgActivateApp, 0, 0, 0});
      m.kind = plat::MsgActivateApp;
      m.wparam = 1;
      plat::headless::ScriptMessage(next + 1 + Below(30), m);
      continue;
    } else {
      // A jump to another state, as the runner's test hook does.
      if (Below(50) == 0) SetGameState(1 + Below(4));
      continue;
    }
    plat::headless::ScriptMessage(next, m);
  }
  if (next == 2000) BaselineKb = ResidentKb();
  if (next > 2000 && next % 1000 == 0) {
    const long kb = ResidentKb();
    if (kb > PeakKb) PeakKb = kb;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string assets;
  uint64_t seed = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--seed")) seed = std::strtoull(argv[i + 1], nullptr, 10);
    else if (!std::strcmp(argv[i], "--frames")) Frames = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--assets")) assets = argv[i + 1];
    else {
      std::fprintf(stderr, "usage: shooter_soak [--seed N] [--frames N] [--assets DIR]\n");
      return 2;
    }
  }
  InputState = seed * 2654435761ull + 1;
  plat::headless::Reset();
  if (!assets.empty()) plat::headless::SetProgramDir(assets);
  plat::headless::SetCalendarTime(static_cast<int64_t>(1700000000 + seed));
  plat::headless::SetFrameLimit(Frames);
  plat::headless::ScriptMessage(0, plat::Message{plat::MsgActivateApp, 1, 0, 0});
  AfterFrameHook = AfterFrame;
  WinMain();

  const int32_t ran = plat::headless::FramesRun();
  // Allow a little for the allocator's own bookkeeping, nothing that grows with frames.
  const long growth = PeakKb > BaselineKb ? PeakKb - BaselineKb : 0;
  std::printf("seed %llu: %d frames, resident %ld kB at frame 2000, peak %ld kB after it\n",
              static_cast<unsigned long long>(seed), ran, BaselineKb, PeakKb);
  if (ran < Frames) {
    std::printf("the run ended early\n");
    return 1;
  }
  if (BaselineKb > 0 && growth > 4096) {
    std::printf("resident memory grew by %ld kB\n", growth);
    return 1;
  }
  return 0;
}
