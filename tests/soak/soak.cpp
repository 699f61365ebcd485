// Random input for many frames: keys, mouse moves and clicks, activation
// changes and now and then a jump to another state, so every part of the game
// runs under input nobody scripted. Meant for the sanitizer build; it also
// watches the heap, which must not grow once play has started (the live bytes
// of every operator new; the resident size is shown too, but a sanitizer's
// quarantine of freed blocks makes it grow while nothing leaks).
//
//   shooter_soak [--seed N] [--frames N] [--assets DIR]
// Exit status 0 when the run ended by itself and the heap stayed flat, 1 otherwise.
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "engine/game_rand.h"
#include "game/shell.h"
#include "platform/headless/headless.h"

// Live bytes of operator new: each block carries its size in front.
static std::atomic<long long> LiveBytes{0};
constexpr std::size_t BlockHeader = alignof(std::max_align_t);

// The replacements pair malloc with free by design.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
  char* p = static_cast<char*>(std::malloc(n + BlockHeader));
  if (p == nullptr) throw std::bad_alloc();
  std::memcpy(p, &n, sizeof n);
  LiveBytes += static_cast<long long>(n);
  return p + BlockHeader;
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept {
  if (p == nullptr) return;
  char* block = static_cast<char*>(p) - BlockHeader;
  std::size_t n = 0;
  std::memcpy(&n, block, sizeof n);
  LiveBytes -= static_cast<long long>(n);
  std::free(block);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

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
long long BaselineBytes = 0;
long long PeakBytes = 0;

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
  if (next == 2000) {
    BaselineKb = ResidentKb();
    BaselineBytes = LiveBytes;
  }
  if (next > 2000 && next % 1000 == 0) {
    const long kb = ResidentKb();
    if (kb > PeakKb) PeakKb = kb;
    if (LiveBytes > PeakBytes) PeakBytes = LiveBytes;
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
  // The backend's logs of sounds and music commands are for tests that read them.
  plat::headless::SetRecording(false);
  plat::headless::ScriptMessage(0, plat::Message{plat::MsgActivateApp, 1, 0, 0});
  AfterFrameHook = AfterFrame;
  WinMain();

  const int32_t ran = plat::headless::FramesRun();
  std::printf("seed %llu: %d frames; heap %lld bytes at frame 2000, peak %lld after it; "
              "resident %ld kB at frame 2000, peak %ld kB after it\n",
              static_cast<unsigned long long>(seed), ran, BaselineBytes, PeakBytes, BaselineKb, PeakKb);
  // A sanitizer's report at exit ends the process without flushing stdout.
  std::fflush(stdout);
  if (ran < Frames) {
    std::printf("the run ended early\n");
    return 1;
  }
  // The script queue holds a few pending messages at any time; nothing may grow with the frames.
  if (PeakBytes - BaselineBytes > 64 * 1024) {
    std::printf("the heap grew by %lld bytes\n", PeakBytes - BaselineBytes);
    return 1;
  }
  return 0;
}
