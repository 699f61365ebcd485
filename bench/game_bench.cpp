// The whole game, headless with full drawing at 640x480: O and Enter on the
// title, then the ship sweeps left and right with its weapons held, through both
// boss fights and the ending back to the title. Reports the CPU time per frame
// of each state (mean, 99th percentile, worst), the busiest frame of each boss
// fight (most bullets in the air), and the heap allocations and page faults
// from the first stage frame to the return to the title.
//
//   shooter_game_bench [--assets DIR] [--seed SECONDS] [--frames N]
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/zoSystem.h"
#include "game/game_state.h"
#include "game/shell.h"
#include "patterns/pool_table.h"
#include "platform/headless/headless.h"

// ---- counting allocator ----------------------------------------------------

static std::atomic<long> Allocations{0};

// The replacements pair malloc with free by design.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
  Allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct StateFrames {
  std::vector<double> ms;  // CPU time of each frame
  int32_t worstFrame = -1;
  double worstMs = -1.0;
  long worstFaults = 0;  // pages the worst frame was given
  int32_t busiestBullets = -1;
  double busiestMs = 0.0;
};

// What play must not do: allocate, or stop for the system to give it pages.
struct Counts {
  long allocations;
  long minorFaults;
  long majorFaults;
};

Counts CountsNow() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return Counts{Allocations.load(), usage.ru_minflt, usage.ru_majflt};
}

StateFrames Frames[5];  // by game state
double LastMark = 0.0;
int32_t PlayState = 0;           // 0 before the first stage frame, 1 playing, 2 back on the title
Counts BeforeFrame = {};         // at the end of the frame before
Counts AtPlay = {};
Counts DuringPlay = {};
// The frame in which Enter starts the game and the transition captures the screen.
int32_t FirstStageFrame = -1;
double FirstStageMs = 0.0;
long FirstStageFaults = 0;
bool PlayEnded = false;

void AfterFrame() {
  const double now = ThreadSeconds();
  const double ms = (now - LastMark) * 1000.0;
  const int32_t state = GameState;
  const Counts counts = CountsNow();
  const long faults = counts.minorFaults + counts.majorFaults - BeforeFrame.minorFaults - BeforeFrame.majorFaults;
  // The first stage frame is the one whose Enter started the game: it is
  // counted from where the title frame before it ended.
  if (PlayState == 0 && state == 2) {
    PlayState = 1;
    AtPlay = BeforeFrame;
    FirstStageFrame = plat::headless::FramesRun() - 1;
    FirstStageMs = ms;
    FirstStageFaults = faults;
  }
  if (PlayState == 1 && state == 1) {
    PlayState = 2;
    DuringPlay = Counts{counts.allocations - AtPlay.allocations, counts.minorFaults - AtPlay.minorFaults,
                        counts.majorFaults - AtPlay.majorFaults};
    PlayEnded = true;
  }
  BeforeFrame = counts;
  LastMark = ThreadSeconds();
  // The first frame carries the start-up (loading every picture).
  if (plat::headless::FramesRun() <= 1 || state < 1 || state > 4) return;
  StateFrames& f = Frames[state];
  f.ms.push_back(ms);
  if (ms > f.worstMs) {
    f.worstMs = ms;
    f.worstFrame = plat::headless::FramesRun() - 1;
    f.worstFaults = faults;
  }
  if (state == 2 || state == 3) {
    const int32_t bullets = CountActiveEnemyBullets();
    if (bullets > f.busiestBullets) {
      f.busiestBullets = bullets;
      f.busiestMs = ms;
    }
  }
}

void Key(int32_t frame, int32_t vk, bool down) {
  plat::headless::ScriptMessage(frame, plat::Message{down ? plat::MsgKeyDown : plat::MsgKeyUp, vk, 0, 0});
}

void Report(const char* name, StateFrames& f) {
  if (f.ms.empty()) return;
  std::vector<double> sorted = f.ms;
  std::sort(sorted.begin(), sorted.end());
  double sum = 0.0;
  for (double v : sorted) sum += v;
  const size_t p99 = std::min(sorted.size() - 1, sorted.size() * 99 / 100);
  std::printf("%-8s frames %7zu  mean %.4f ms  p99 %.4f ms  worst %.4f ms (frame %d, %ld page faults)\n",
              name, sorted.size(), sum / static_cast<double>(sorted.size()), sorted[p99], sorted.back(),
              f.worstFrame, f.worstFaults);
  if (f.busiestBullets >= 0) {
    std::printf("%-8s busiest frame: %d bullets, %.4f ms\n", name, f.busiestBullets, f.busiestMs);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string assets;
  long long seed = 1700000000;
  int32_t frames = 200000;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--assets")) assets = argv[i + 1];
    else if (!std::strcmp(argv[i], "--seed")) seed = std::atoll(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--frames")) frames = std::atoi(argv[i + 1]);
  }
  plat::headless::Reset();
  if (!assets.empty()) plat::headless::SetProgramDir(assets);
  plat::headless::SetCalendarTime(seed);
  plat::headless::SetFrameLimit(frames);
  // The backend's logs of sounds and music commands are for tests only.
  plat::headless::SetRecording(false);

  // O (no death), Enter; then C and N held and the ship swept across the field
  // every two seconds until ESC ends the run after the return to the title.
  Key(5, 'O', true);
  Key(6, 'O', false);
  Key(10, 13, true);
  Key(11, 13, false);
  Key(40, 'C', true);
  Key(40, 'N', true);
  for (int32_t f = 40; f < frames; f += 240) {
    Key(f, 39, true);
    Key(f + 120, 39, false);
    Key(f + 120, 37, true);
    Key(f + 240, 37, false);
  }
  AfterFrameHook = [] {
    AfterFrame();
    if (PlayEnded) {
      PlayEnded = false;
      plat::headless::ScriptMessage(plat::headless::FramesRun(),
                                    plat::Message{plat::MsgKeyDown, 27, 0, 0});
    }
  };
  // The measurements' own storage is made and written once before the run, so
  // it neither allocates nor takes pages during it.
  for (StateFrames& f : Frames) {
    f.ms.assign(static_cast<size_t>(frames), 0.0);
    f.ms.clear();
  }
  LastMark = ThreadSeconds();
  const int status = WinMain();

  Report("title", Frames[1]);
  Report("stage 1", Frames[2]);
  Report("stage 2", Frames[3]);
  Report("ending", Frames[4]);
  if (FirstStageFrame >= 0) {
    std::printf("first stage frame (frame %d): %.4f ms, %ld page faults\n", FirstStageFrame, FirstStageMs,
                FirstStageFaults);
  }
  const char* unfinished = PlayState == 2 ? "" : " (the run did not get back to the title)";
  std::printf("allocations from the first stage frame to the return to the title: %ld%s\n",
              DuringPlay.allocations, unfinished);
  std::printf("page faults from the first stage frame to the return to the title: minor %ld, major %ld%s\n",
              DuringPlay.minorFaults, DuringPlay.majorFaults, unfinished);
  return status;
}
