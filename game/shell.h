// The window shell: entry point, state machine of the main loop, command keys.
#pragma once
#include <cstdint>

#include "platform/plat_window.h"

enum : int32_t { StateTitle = 1, StateStage1 = 2, StateStage2 = 3, StateEnding = 4 };

extern int32_t GameState;
extern int32_t PreviousState;
extern int32_t StateEntered;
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

// Stores a new state; its frame function sees StateEntered on its first frame.
void SetGameState(int32_t state);

// Observers for the headless runner's trace; null in the game.
extern void (*AfterFrameHook)();                              // after every frame run
extern void (*StateChangeHook)(int32_t from, int32_t to);   // at every SetGameState
