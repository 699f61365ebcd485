// zoSystem: key states, numbered waits, frame clock, error box, program
// directory, cursor confinement and the engine's one-time shutdown.
#pragma once
#include <cstdint>
#include <string>

// Key state values read once a frame per watched key.
enum : int32_t { KeyUp = 0, KeyPressed = 1, KeyReleased = 2, KeyHeld = 3 };

enum : int32_t { ClosingNone = 0, ClosingRequested = 1, ClosingDone = 2 };

// Globals shared between the engine and the window shell.
extern int32_t MainWindow;        // 1 while the window exists
extern int32_t PresentationMode;  // PresentationFullscreen / PresentationWindowed
extern int32_t ShellOptions;      // ShellKeepRunningInactive | ShellNotTopmost
extern int32_t CommandKey;        // virtual-key code of the last key pressed; 0 none
extern int32_t ClientOriginX;     // client area on the desktop
extern int32_t ClientOriginY;
extern int32_t AppActive;
extern int32_t SysKeyMode;
extern int32_t ClosingState;
extern float FrameDelta;          // seconds since the previous frame
extern uint32_t FrameClock;       // clock reading at the previous frame

namespace zoSystem {

void ReadKey(int32_t vk, int32_t& state);
int32_t SetWait(int32_t n, uint32_t ms);
int32_t WaitDone(int32_t n);
void ResetFrameClock();
int32_t ReportError(const char* operation, const char* message, int32_t result);
// The same box; the copy on stderr also names the file it is about.
int32_t ReportErrorAbout(const char* operation, const char* message, int32_t result, const std::string& file);
// The directory of the executable with a trailing '/'.
const std::string& GetProgramDir(int32_t option);
void EnableIme(int32_t on);
void SetAppActive(int32_t active);
void ConfineCursor(int32_t left, int32_t top, int32_t right, int32_t bottom);
void ConfineCursorToView();
void ReleaseCursorClip();
void SetSysKeyMode(int32_t mode);
void ClearKeyInput();
int32_t Init();
int32_t Quit();

// Earlier revision's 60-per-second frame limiter.
int32_t SetFrameRate(int64_t fps);
// 1 when a frame is due; otherwise sleeps until one is and returns 0.
int32_t FrameDue();
void InitTiming();
void EndTiming();

// True once Quit has run: no frame may run and no engine object exists.
bool HasQuit();

// Puts every zoSystem global back to its start value (for in-process reruns).
void ResetState();

}  // namespace zoSystem
