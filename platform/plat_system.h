// Process-level services: error box, program directory, single instance.
#pragma once
#include <cstdint>
#include <string>

namespace plat {

// The real program's first call: a reader of stdout or stderr that has gone
// away, or a stream closed at the start, costs only the messages.
void KeepOutputFromEndingProcess();

// Blocks until closed (the headless backend records it instead).
void MessageBox(const char* title, const char* text);
// The same box; its copy on stderr also names what it is about (a file that
// failed to load), which the box text leaves out.
void MessageBoxAbout(const char* title, const char* text, const char* subject);
void MessageBeep();

// Folder of the running executable, with a trailing '/'.
const std::string& ProgramDir();

// Longest path the platform accepts for a file it opens.
constexpr size_t MaxPathLength = 4095;

// 1: this is the only running copy, the lock is now held; or there is no
//    folder only this user can write to keep it in, and the copy runs without
//    the check (stderr says why; InstanceLockHeld stays false).
// 0: another copy holds it; it has been asked to raise its window.
int32_t AcquireInstanceLock(const std::string& name);
void ReleaseInstanceLock();
bool InstanceLockHeld();

// Called by the main loop each time it runs a frame.
void NoteFrameRun();

}  // namespace plat
