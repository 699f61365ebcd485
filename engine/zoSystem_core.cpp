// Error box, program directory, cursor confinement, start-up and the engine's
// one-time shutdown.
#include <string>

#include "engine/zoDraw.h"
#include "engine/zoSound.h"
#include "engine/zoSystem.h"
#include "layout/layout.h"
#include "platform/plat_system.h"
#include "platform/plat_window.h"

int32_t MainWindow = 0;
int32_t PresentationMode = PresentationFullscreen;
int32_t ShellOptions = 0;
int32_t CommandKey = 0;
int32_t ClientOriginX = 0;
int32_t ClientOriginY = 0;
int32_t AppActive = 0;
int32_t SysKeyMode = 0;
int32_t ClosingState = ClosingNone;

namespace {

// Set by the first Quit and cleared only by ResetState; it makes Quit run its shutdown once, and
// it is what HasQuit reports.
bool QuitGuard = false;

}  // namespace

namespace zoSystem {

void ClearWaits();    // zoSystem_keys_waits.cpp
void ResetLimiter();  // zoSystem_limiter.cpp

// Beeps, then shows the box with the operation and message; result is unused and the return is
// always 0, which ReportError passes on.
int32_t ReportErrorAbout(const char* operation, const char* message, int32_t /*result*/,
                         const std::string& file) {
  std::string text = std::string(operation) + " : " + message;
  plat::MessageBeep();
  plat::MessageBoxAbout("エラー発生", text.c_str(), file.c_str());
  return 0;
}

int32_t ReportError(const char* operation, const char* message, int32_t result) {
  return ReportErrorAbout(operation, message, result, std::string());
}

const std::string& GetProgramDir(int32_t /*option*/) {
  // The platform keeps its own copy; no string is built during play.
  return plat::ProgramDir();
}

void EnableIme(int32_t on) { plat::EnableIme(on != 0); }

void SetAppActive(int32_t active) { AppActive = active; }

void ConfineCursor(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  plat::ConfineCursor(left, top, right, bottom);
}

// Full screen confines the cursor to the screen from its origin; windowed, the same size is offset
// by the client origin, so a 640 by 480 view at (100, 50) gives 100, 50, 740, 530.
void ConfineCursorToView() {
  if (PresentationMode == PresentationFullscreen) {
    ConfineCursor(0, 0, zoDraw::ScreenWidth, zoDraw::ScreenHeight);
  } else {
    ConfineCursor(ClientOriginX, ClientOriginY, ClientOriginX + zoDraw::ScreenWidth,
                  ClientOriginY + zoDraw::ScreenHeight);
  }
}

void ReleaseCursorClip() { plat::ReleaseCursorConfinement(); }

void SetSysKeyMode(int32_t mode) { SysKeyMode = mode; }

void ClearKeyInput() { CommandKey = 0; }

// Clears the waits and the last key, and confines the cursor only in full screen; it always
// reports 1.
int32_t Init() {
  ClearWaits();
  ClearKeyInput();
  SetSysKeyMode(0);
  if (PresentationMode == PresentationFullscreen) ConfineCursorToView();
  return 1;
}

int32_t Quit() {
  if (QuitGuard) return 1;
  QuitGuard = true;
  // Text and sound are released before drawing, and the instance lock is released only when it is
  // held.
  ReleaseCursorClip();
  zoDraw::FreeLogFont();
  zoSound::Release();
  zoDraw::Release();
  if (plat::InstanceLockHeld()) plat::ReleaseInstanceLock();
  // The close message is posted only while ClosingState is ClosingNone; either way the state ends
  // at ClosingDone.
  if (ClosingState == ClosingNone) plat::PostMessage(plat::Message{plat::MsgClose, 0, 0, 0});
  ClosingState = ClosingDone;
  return 1;
}

bool HasQuit() { return QuitGuard; }

// Touches globals only, the frame clock and limiter included; nothing held by the platform is
// released here.
void ResetState() {
  QuitGuard = false;
  MainWindow = 0;
  PresentationMode = PresentationFullscreen;
  ShellOptions = 0;
  CommandKey = 0;
  ClientOriginX = 0;
  ClientOriginY = 0;
  AppActive = 0;
  SysKeyMode = 0;
  ClosingState = ClosingNone;
  FrameDelta = 0.0f;
  FrameClock = 0;
  ClearWaits();
  ResetLimiter();
}

}  // namespace zoSystem
