// Control of the headless backend: what tests, benchmarks and the headless
// runner use to script a run and read what happened. Nothing here exists in
// the real program.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/plat_window.h"

namespace plat::headless {

// Back to a fresh state: clock 0, 60 Hz, no script, no failures, nothing recorded.
void Reset();

// Virtual millisecond clock. The vertical-blank wait and the idle wait of a
// frame that presented nothing advance it by one refresh period, sleeping by
// its length, and a main-loop pass that runs no frame after another such pass
// by 1 ms (a busy-waiting limiter); nothing else, unless a test does.
void SetClock(uint32_t ms);
void AdvanceClock(uint32_t ms);
void SetRefreshHz(int32_t hz);
int32_t RefreshHz();
// Advances the clock by one refresh period (16, 17, 17 ms at 60 Hz).
void AdvanceOneRefresh();

void SetCalendarTime(int64_t seconds);
void SetProgramDir(const std::string& dir);  // with or without trailing '/'

// Scripted messages, delivered before the frame with that number (frames count from 0).
void ScriptMessage(int32_t frame, const Message& msg);
// Frames the main loop has run so far.
int32_t FramesRun();
// Stop the run (post the quit message) once this many frames have run; -1 never.
void SetFrameLimit(int32_t frames);

// Injected failures, by name: the names listed in failures.cpp ("window",
// "display", "audio", ...) and "lost@N". AddFailure refuses (false) any other.
bool AddFailure(const std::string& what);
bool KnownFailure(const std::string& what);
// The known names, for a message: "window, display, ..., lost@N".
std::string KnownFailureNames();
// Whether a failure is injected; the name must be one of the list.
bool HasFailure(const std::string& what);
// For "name@N" failures: N, or -1 when not injected.
int32_t FailureFrame(const std::string& name);

// Every event line ("event=box text=..." and so on) goes to this sink as it
// happens. Without a sink no line is built at all (Tracing() is false).
void SetEventSink(std::function<void(const std::string&)> sink);
bool Tracing();
void Emit(const std::string& line);

// The in-memory logs of sound operations and music commands (headless_audio.h)
// grow with every operation; on after Reset, for tests that read them. The
// runner turns them off, its trace carries the same events.
void SetRecording(bool on);
bool Recording();

// Frames that presented nothing and waited one refresh instead.
int32_t IdleWaits();

// Recorded error boxes, "title|text".
const std::vector<std::string>& Boxes();
int32_t Beeps();

// Window and cursor as the shell left them.
bool WindowCreated();
bool WindowMinimized();
bool CursorShown();
bool CursorConfined();
bool ImeEnabled();
void SetCursorPos(int32_t x, int32_t y);  // desktop pixels

// Another copy holds the single-instance lock (in-process registry).
void SetOtherInstanceRunning(bool running);
int32_t RaiseRequests();

}  // namespace plat::headless
