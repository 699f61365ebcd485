// The window shell: entry point, state machine of the main loop, command keys.
#pragma once
#include <cstdint>

#include "game/game_state.h"
#include "platform/plat_window.h"

extern int32_t CursorShown;

struct MouseStateRecord {
  int32_t x, y;       // client pixels
  int32_t heldLeft;   // 1 while the left button is down
  int32_t heldRight;
};
extern MouseStateRecord MouseState;

constexpr const char* WindowTitle = "ZORVANDELIK SF SHOOTING VERSION2";

// Exit status: 0 when the game ends (also for a second copy, which leaves at
// once); ExitNoWindow when the window cannot be made, with the reason on stderr.
enum : int { ExitNoWindow = 1 };
int WinMain();
void InitShellState();
int32_t CheckSingleInstance(const char* title);
int32_t MainWindowProc(const plat::Message& msg);
void HandleCommandKey(int32_t key);

// Observers for the headless runner's trace; null in the game.
extern void (*AfterFrameHook)();  // after every frame run
