// The headless backend's clock, message queue, script, recorders and the
// process services, all in memory so tests are deterministic and parallel runs
// never see each other.

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "platform/common/executable_dir.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/headless_internal.h"
#include "platform/plat_clock.h"
#include "platform/plat_display.h"
#include "platform/plat_system.h"
#include "platform/plat_window.h"

namespace {

struct ScriptedMessage {
  int32_t frame;
  plat::Message msg;
};

struct HeadlessState {
  uint32_t clock = 0;
  int32_t refreshHz = 60;
  int32_t refreshRemainder = 0;
  uint64_t perfCounter = 0;  // microseconds, follows the clock
  int64_t calendar = 0;
  std::string programDir;
  // Posted messages, a fixed ring as the SDL backend keeps them: a full
  // queue drops the newest, and posting never allocates.
  plat::Message posted[256] = {};
  int32_t postedHead = 0;
  int32_t postedCount = 0;
  bool quitPosted = false;
  int32_t quitCode = 0;
  std::deque<ScriptedMessage> script;
  int32_t framesRun = 0;
  bool idlePass = false;  // the last look at the queue found nothing and ran no frame since
  int32_t frameLimit = -1;
  std::function<void(const std::string&)> sink;
  bool recording = true;
  int32_t idleWaits = 0;
  std::vector<std::string> boxes;
  int32_t beeps = 0;
  bool keyDown[256] = {};
  bool windowCreated = false;
  bool windowShown = false;
  bool windowMinimized = false;
  bool cursorShown = true;
  bool cursorConfined = false;
  bool imeEnabled = true;
  int32_t cursorX = 0;
  int32_t cursorY = 0;
  bool lockHeld = false;
  bool otherInstance = false;
  int32_t raiseRequests = 0;
};

HeadlessState S;
constexpr int32_t PostedCapacity = static_cast<int32_t>(sizeof S.posted / sizeof S.posted[0]);

void UpdateKeyTable(const plat::Message& m) {
  if (m.wparam < 0 || m.wparam > 255) return;
  if (m.kind == plat::MsgKeyDown || m.kind == plat::MsgSysKeyDown) S.keyDown[m.wparam] = true;
  if (m.kind == plat::MsgKeyUp || m.kind == plat::MsgSysKeyUp) S.keyDown[m.wparam] = false;
}

}  // namespace

namespace plat::headless {

void Reset() {
  S = HeadlessState();
  S.programDir = plat::ExecutableDir();
  if (detail::ResetDisplayState) detail::ResetDisplayState();
  if (detail::ResetAudioState) detail::ResetAudioState();
  if (detail::ResetMusicState) detail::ResetMusicState();
  detail::ResetFailures();
}

void SetClock(uint32_t ms) { S.clock = ms; }
void AdvanceClock(uint32_t ms) {
  S.clock += ms;
  S.perfCounter += static_cast<uint64_t>(ms) * 1000u;
}
void SetRefreshHz(int32_t hz) {
  S.refreshHz = hz > 0 ? hz : 60;
  S.refreshRemainder = 0;
}
int32_t RefreshHz() { return S.refreshHz; }

void AdvanceOneRefresh() {
  // Spread the fractional milliseconds so 60 Hz gives 16, 17, 17.
  int32_t total = 1000 + S.refreshRemainder;
  AdvanceClock(static_cast<uint32_t>(total / S.refreshHz));
  S.refreshRemainder = total % S.refreshHz;
}

void SetCalendarTime(int64_t seconds) { S.calendar = seconds; }

void SetProgramDir(const std::string& dir) {
  S.programDir = dir;
  if (S.programDir.empty() || S.programDir.back() != '/') S.programDir += '/';
}

void ScriptMessage(int32_t frame, const Message& msg) {
  // Keep the script ordered by frame, stable for messages of one frame.
  auto it = S.script.end();
  while (it != S.script.begin() && (it - 1)->frame > frame) --it;
  S.script.insert(it, ScriptedMessage{frame, msg});
}

int32_t FramesRun() { return S.framesRun; }
void SetFrameLimit(int32_t frames) { S.frameLimit = frames; }

void SetEventSink(std::function<void(const std::string&)> sink) { S.sink = std::move(sink); }
bool Tracing() { return static_cast<bool>(S.sink); }
void Emit(const std::string& line) {
  if (S.sink) S.sink(line);
}

void SetRecording(bool on) { S.recording = on; }
bool Recording() { return S.recording; }

int32_t IdleWaits() { return S.idleWaits; }

const std::vector<std::string>& Boxes() { return S.boxes; }
int32_t Beeps() { return S.beeps; }

bool WindowCreated() { return S.windowCreated; }
bool WindowMinimized() { return S.windowMinimized; }
bool CursorShown() { return S.cursorShown; }
bool CursorConfined() { return S.cursorConfined; }
bool ImeEnabled() { return S.imeEnabled; }
void SetCursorPos(int32_t x, int32_t y) {
  S.cursorX = x;
  S.cursorY = y;
}

void SetOtherInstanceRunning(bool running) { S.otherInstance = running; }
int32_t RaiseRequests() { return S.raiseRequests; }

}  // namespace plat::headless

namespace plat {

uint32_t TimeGetTime() { return S.clock; }
int64_t CalendarTime() { return S.calendar; }
uint64_t PerformanceCounter() { return S.perfCounter; }
uint64_t PerformanceFrequency() { return 1000000u; }
uint32_t TimerMinPeriod() { return 1; }
// Sleeping passes virtual time only.
void SleepMs(uint32_t ms) { headless::AdvanceClock(ms); }

bool CreateMainWindow(const WindowSettings& settings) {
  if (headless::HasFailure("window")) return false;
  S.windowCreated = true;
  if (headless::Tracing()) {
    headless::Emit(std::string("event=window title=\"") + settings.title + "\" size=" +
                   std::to_string(settings.width) + "x" + std::to_string(settings.height) +
                   (settings.fullscreen ? " fullscreen=1" : " fullscreen=0"));
  }
  return true;
}

const char* WindowFailureReason() {
  return headless::HasFailure("window") ? "the failure \"window\" was injected" : "";
}

void ShowMainWindow() {
  if (!S.windowCreated) return;
  S.windowShown = true;
  // Becoming the active application is the first thing a shown window hears.
  PostMessage(Message{MsgActivateApp, 1, 0, 0});
}

void DestroyMainWindow() { S.windowCreated = false; }
bool MainWindowExists() { return S.windowCreated; }
void MinimizeMainWindow() { S.windowMinimized = true; }

bool PeekMessage(Message* out) {
  if (S.postedCount > 0) {
    *out = S.posted[S.postedHead];
    S.postedHead = (S.postedHead + 1) % PostedCapacity;
    --S.postedCount;
  } else if (S.quitPosted) {
    S.quitPosted = false;
    *out = Message{MsgQuit, S.quitCode, 0, 0};
  } else if (!S.script.empty() && S.script.front().frame <= S.framesRun) {
    *out = S.script.front().msg;
    S.script.pop_front();
  } else {
    // A loop that keeps finding nothing and runs no frame (the earlier
    // revision's limiter between frames) still lets time pass.
    if (S.idlePass) headless::AdvanceClock(1);
    S.idlePass = true;
    return false;
  }
  UpdateKeyTable(*out);
  return true;
}

void WaitMessage() {
  if (S.postedCount > 0 || S.quitPosted) return;
  if (!S.script.empty()) {
    // No frame runs while waiting, so the next scripted message is due now.
    S.script.front().frame = S.framesRun;
    return;
  }
  // Nothing would ever arrive: end the run rather than hang.
  PostQuitMessage(0);
}

void PostMessage(const Message& msg) {
  if (S.postedCount == PostedCapacity) return;
  S.posted[(S.postedHead + S.postedCount) % PostedCapacity] = msg;
  ++S.postedCount;
}

void PostQuitMessage(int32_t code) {
  S.quitPosted = true;
  S.quitCode = code;
}

bool IsKeyDown(int32_t vk) { return vk >= 0 && vk < 256 && S.keyDown[vk]; }

void ShowCursor(bool show) { S.cursorShown = show; }
bool GetCursorPos(int32_t* x, int32_t* y) {
  *x = S.cursorX;
  *y = S.cursorY;
  return true;
}
void ConfineCursor(int32_t, int32_t, int32_t, int32_t) { S.cursorConfined = true; }
void ReleaseCursorConfinement() { S.cursorConfined = false; }
void DisableScreenSaver() {}
void EnableIme(bool on) { S.imeEnabled = on; }

void MessageBox(const char* title, const char* text) {
  S.boxes.push_back(std::string(title) + "|" + text);
  if (headless::Tracing()) headless::Emit(std::string("event=box text=\"") + text + "\"");
}
void MessageBeep() { ++S.beeps; }

const std::string& ProgramDir() {
  if (S.programDir.empty()) S.programDir = plat::ExecutableDir();
  return S.programDir;
}

int32_t AcquireInstanceLock(const std::string&) {
  if (S.otherInstance) {
    ++S.raiseRequests;
    return 0;
  }
  S.lockHeld = true;
  return 1;
}
void ReleaseInstanceLock() { S.lockHeld = false; }
bool InstanceLockHeld() { return S.lockHeld; }

// Presents counted by the headless display.
uint32_t DisplayPresentCount() { return static_cast<uint32_t>(headless::PresentedFrames()); }

void DisplayWaitIdle() {
  ++S.idleWaits;
  headless::AdvanceOneRefresh();
}

void NoteFrameRun() {
  S.idlePass = false;
  ++S.framesRun;
  if (S.frameLimit >= 0 && S.framesRun >= S.frameLimit) PostQuitMessage(0);
}

}  // namespace plat
