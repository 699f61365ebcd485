// Entry point, window procedure and main loop.
#include "game/shell.h"

#include <cstdio>
#include <string>

#include "engine/game_rand.h"
#include "engine/zoDraw.h"
#include "engine/zoSound.h"
#include "engine/zoSystem.h"
#include "game/assets.h"
#include "game/game_state.h"
#include "game/keys.h"
#include "game/resets.h"
#include "game/states.h"
#include "layout/layout.h"
#include "platform/plat_clock.h"
#include "platform/plat_display.h"
#include "platform/plat_music.h"
#include "platform/plat_system.h"
#include "platform/plat_text.h"
#include "platform/plat_window.h"

int32_t CursorShown = 1;
MouseStateRecord MouseState = {0, 0, 0, 0};
void (*AfterFrameHook)() = nullptr;

namespace {


void SetClientOrigin(int32_t x, int32_t y) {
  // The platform reports the origin as the signed 16-bit halves of one word.
  ClientOriginX = static_cast<int16_t>(x);
  ClientOriginY = static_cast<int16_t>(y);
}

void RunStateFrame() {
  switch (GameState) {
    case StateTitle: RunTitle(); break;
    case StateStage1: RunStage1(); break;
    case StateStage2: RunStage2(); break;
    case StateEnding: RunEnding(); break;
    default: break;
  }
}

void UpdateWindowedCursor() {
  int32_t x = 0, y = 0;
  if (!plat::GetCursorPos(&x, &y)) return;
  bool inside = x >= ClientOriginX && x < ClientOriginX + Layout.ScreenWidth &&
                y >= ClientOriginY && y < ClientOriginY + Layout.ScreenHeight;
  if (inside && CursorShown == 1) {
    plat::ShowCursor(false);
    CursorShown = 0;
  } else if (!inside && CursorShown == 0) {
    plat::ShowCursor(true);
    CursorShown = 1;
  }
}

// One pass that may run a frame: FrameDelta, StateEntered, the state's frame.
void RunFrame() {
  uint32_t now = plat::TimeGetTime();
  FrameDelta = static_cast<float>(now - FrameClock) / 1000.0f;
  FrameClock = plat::TimeGetTime();
  if (Revision2011 && !zoSystem::FrameDue()) {
    if (PresentationMode == PresentationWindowed) UpdateWindowedCursor();
    return;
  }
  if (PreviousState == 0 && GameState != 0) {
    StateEntered = 1;
    PreviousState = GameState;
  }
  const uint32_t shownBefore = plat::DisplayPresentCount();
  RunStateFrame();
  // A frame that showed nothing (a paused stage, no display) had nothing to
  // wait for; without this the loop would spin a whole core.
  if (plat::DisplayPresentCount() == shownBefore) plat::DisplayWaitIdle();
  plat::NoteFrameRun();
  // Observers see StateEntered as the frame saw it.
  if (AfterFrameHook) AfterFrameHook();
  StateEntered = GameState != PreviousState ? 1 : 0;
  PreviousState = GameState;
  if (PresentationMode == PresentationWindowed) UpdateWindowedCursor();
}

}  // namespace

void InitShellState() {
  GameState = 0;
  PreviousState = 0;
  StateEntered = 0;
  CommandKey = 0;
  MouseState = MouseStateRecord{0, 0, 0, 0};
  FrameDelta = 0.0f;
  FrameClock = plat::TimeGetTime();
  AppActive = 0;
  ClosingState = ClosingNone;
  CursorShown = 1;
  PresentationMode = PresentationFullscreen;
  ShellOptions = 0;
}

int32_t CheckSingleInstance(const char* title) {
  std::string name = std::string(title) + ":ZoMutex";
  return plat::AcquireInstanceLock(name);
}

void HandleCommandKey(int32_t key) {
  CommandKey = key;
  switch (key) {
    case KeyEscape:
      zoSound::StopMidi();
      zoSystem::SetWait(1, 1000);
      zoSystem::Quit();
      if (!Revision2011) plat::PostQuitMessage(0);
      break;
    case KeyS:
      if (ContinuePrompt == 0) PauseFlag = PauseFlag ? 0 : 1;
      break;
    case KeyT:
      zoSound::StopMidi();
      ResetBackdrop();
      ResetPlayerTables();
      ResetEnemyTables();
      SteeringMode = SteeringKeyboard;
      NoDeathFlag = 0;
      SetGameState(StateTitle);
      break;
    default:
      break;
  }
}

int32_t MainWindowProc(const plat::Message& msg) {
  switch (msg.kind) {
    case plat::MsgMove:
      SetClientOrigin(msg.x, msg.y);
      PresentTarget = {ClientOriginX, ClientOriginY, ClientOriginX + zoDraw::ScreenWidth,
                       ClientOriginY + zoDraw::ScreenHeight};
      return 0;
    case plat::MsgActivateApp:
      if (msg.wparam == 0) {
        zoSystem::SetAppActive(0);
        if (CursorShown == 0) {
          plat::ShowCursor(true);
          CursorShown = 1;
        }
      } else {
        zoSystem::SetAppActive(1);
        zoSystem::ResetFrameClock();
      }
      return 0;
    case plat::MsgSetCursor:
      if (PresentationMode == PresentationFullscreen) {
        plat::ShowCursor(false);
        return 1;
      }
      return 0;
    case plat::MsgClose:
      if (ClosingState == ClosingNone) {
        ClosingState = ClosingRequested;
        zoSystem::Quit();
      } else if (ClosingState == ClosingRequested) {
        zoSystem::Quit();
      }
      plat::DestroyMainWindow();
      MainWindow = 0;
      MainWindowProc(plat::Message{plat::MsgDestroy, 0, 0, 0});
      return 0;
    case plat::MsgDestroy:
      plat::PostQuitMessage(0);
      return 0;
    case plat::MsgKeyDown:
      HandleCommandKey(msg.wparam);
      return 0;
    case plat::MsgKeyUp:
      if (CommandKey == msg.wparam) CommandKey = 0;
      return 0;
    case plat::MsgSysKeyDown:
      return 0;  // Alt combinations and F10 are swallowed
    case plat::MsgSysCommand:
      return 0;  // the screen saver is refused
    case plat::MsgMouseMove:
      MouseState.x = msg.x & 0xFFFF;
      MouseState.y = msg.y & 0xFFFF;
      return 0;
    case plat::MsgLButtonDown: MouseState.heldLeft = 1; return 0;
    case plat::MsgLButtonUp: MouseState.heldLeft = 0; return 0;
    case plat::MsgRButtonDown: MouseState.heldRight = 1; return 0;
    case plat::MsgRButtonUp: MouseState.heldRight = 0; return 0;
    case plat::MsgLButtonDblClk:
    case plat::MsgRButtonDblClk:
      return 0;  // the second press of a double click does not hold the button
    case plat::MsgMciNotify:
      zoSound::HandleMciNotify(msg.wparam);
      return 0;
    default:
      return 0;
  }
}

int WinMain() {
  if (Revision2011) zoSystem::InitTiming();
  InitShellState();
  if (!CheckSingleInstance(WindowTitle)) return 0;

  plat::WindowSettings settings{WindowTitle, Layout.PresentationMode == PresentationFullscreen,
                        Layout.ScreenWidth, Layout.ScreenHeight};
  if (Layout.PresentationMode == PresentationWindowed) {
    PresentationMode = PresentationWindowed;
    ShellOptions = Layout.ShellOptions;
  }
  if (!plat::CreateMainWindow(settings)) {
    std::fprintf(stderr, "shooter: cannot create the window: %s\n", plat::WindowFailureReason());
    plat::ReleaseInstanceLock();
    return ExitNoWindow;
  }
  MainWindow = 1;
  plat::ShowMainWindow();
  plat::DisableScreenSaver();

  GameSrand(static_cast<uint32_t>(plat::CalendarTime()));
  zoSystem::EnableIme(0);
  LoadGameAssets();
  zoSystem::ResetFrameClock();

  plat::Message msg;
  for (;;) {
    if (plat::PeekMessage(&msg)) {
      if (msg.kind == plat::MsgQuit) break;
      MainWindowProc(msg);
      continue;
    }
    if (AppActive == 0 && (ShellOptions & ShellKeepRunningInactive) == 0) {
      plat::WaitMessage();
      continue;
    }
    // After the engine has shut down only the closing messages remain.
    if (zoSystem::HasQuit()) {
      plat::WaitMessage();
      continue;
    }
    // Once a frame: a tune that ends at once costs at most one restart a
    // frame (the sequencer makes it one a second), and the queue empties so
    // frames run and keys are read.
    plat::PollMusicEnd();
    RunFrame();
  }
  // A quit from outside (the headless runner's frame limit) skips the engine's
  // shutdown; fontconfig's configuration is still let go, since only the game
  // can release it and the leak check cannot trace what it keeps.
  plat::CloseFonts();
  return 0;
}
