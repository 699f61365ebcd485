// The program's one window and its message queue. Messages carry the meaning
// the window procedure's table gives them; key codes are virtual-key codes.
#pragma once
#include <cstdint>

namespace plat {

enum MessageKind : int32_t {
  MsgNone = 0,
  MsgMove,           // x, y: client origin on the desktop
  MsgActivateApp,    // wparam 1 active, 0 inactive
  MsgSetCursor,
  MsgClose,          // close request (close box, window manager, posted by Quit)
  MsgDestroy,        // the window is gone
  MsgQuit,           // ends the message loop; wparam exit code
  MsgKeyDown,        // wparam vk; also for the keyboard's auto-repeat
  MsgKeyUp,          // wparam vk
  MsgSysKeyDown,     // Alt combinations, F10
  MsgSysKeyUp,
  MsgSysCommand,     // wparam command (SysCommandScreenSave)
  MsgMouseMove,      // x, y in client pixels of the game's own coordinates
  MsgLButtonDown,
  MsgLButtonUp,
  MsgRButtonDown,
  MsgRButtonUp,
  MsgLButtonDblClk,
  MsgRButtonDblClk,
  MsgMciNotify,      // wparam MciNotifySuccessful / MciNotifySuperseded / ...
};

enum : int32_t {
  SysCommandScreenSave = 0xF140,
  MciNotifySuccessful = 1,
  MciNotifySuperseded = 2,
  MciNotifyAborted = 4,
};

enum : int32_t {
  VkReturn = 13, VkShift = 16, VkControl = 17, VkMenu = 18, VkEscape = 27, VkSpace = 32,
  VkLeft = 37, VkUp = 38, VkRight = 39, VkDown = 40, VkF10 = 121,
};

struct Message {
  int32_t kind;
  int32_t wparam;
  int32_t x;
  int32_t y;
};

struct WindowSettings {
  const char* title;
  bool fullscreen;  // cover the desktop, picture scaled by a whole factor
  int32_t width;    // the game's own picture (client size when windowed)
  int32_t height;
};

// Creates the window hidden; false when it cannot be made, and then
// WindowFailureReason says why in a sentence for the player.
bool CreateMainWindow(const WindowSettings& settings);
const char* WindowFailureReason();
void ShowMainWindow();
// Destroys the window; the caller handles MsgDestroy itself (it is sent, not posted).
void DestroyMainWindow();
bool MainWindowExists();
void MinimizeMainWindow();

// Takes one message without waiting; false when none waits. Key messages update
// the key table as they are taken, so IsKeyDown follows the queue.
bool PeekMessage(Message* out);
// Blocks until a message waits (does not take it).
void WaitMessage();
void PostMessage(const Message& msg);
void PostQuitMessage(int32_t code);

// Key table as of the last key message taken from the queue.
bool IsKeyDown(int32_t vk);

// Cursor.
void ShowCursor(bool show);
bool GetCursorPos(int32_t* x, int32_t* y);  // desktop pixels
void ConfineCursor(int32_t left, int32_t top, int32_t right, int32_t bottom);
void ReleaseCursorConfinement();

void DisableScreenSaver();
void EnableIme(bool on);

}  // namespace plat
