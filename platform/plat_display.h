// The display device: what the engine needs from the screen. All pixel work is
// the engine's, on its own 0x00RRGGBB buffers; the device only opens, sets
// itself up step by step (each step may fail), waits for the vertical blank,
// shows a finished frame and reports when its surfaces were lost.
//
// Every set-up call returns 0 on success, otherwise a non-zero failure code
// that the engine passes on to its error box.
//
// The headless backend fails a step when the failure of that name is injected
// (plat::headless::AddFailure): "display", "coop", "mode", "primary",
// "backbuffer", "clipper", "clipper-window", "clipper-attach",
// "object0" .. "object3". "lost@N" loses every surface once FramesRun()
// reaches N; the next blit or present meets the loss. Failures are read when
// the step runs, "lost@N" when the device opens.
#pragma once
#include <cstdint>

namespace plat {

enum : int32_t {
  DisplayOk = 0,
  DisplayFailed = static_cast<int32_t>(0x80004005u),
};

// Opens the device on the main window (accelerated where there is one).
int32_t DisplayOpen();
// Exclusive full-screen use, or sharing the desktop when windowed.
int32_t DisplaySetCooperative(bool fullscreen);
// Bits per pixel of the desktop as it runs now (32 for 4-byte pixels).
int32_t DisplayDesktopDepth();
// Full screen only: the picture's size and the depth asked for.
int32_t DisplaySetMode(int32_t width, int32_t height, int32_t depth);
// The visible surface that receives each finished frame.
int32_t DisplayCreatePrimary(int32_t width, int32_t height);
// The device's share of the back buffer and of internal object n (0..3);
// the engine owns their pixels.
int32_t DisplayCreateBackBuffer(int32_t width, int32_t height);
int32_t DisplayCreateObject(int32_t index, int32_t width, int32_t height);
// Windowed only: keeps the frame inside the window.
int32_t DisplayCreateClipper();
int32_t DisplayClipperSetWindow();
int32_t DisplayAttachClipper();

// True once for each loss of the device's surfaces since the last call.
bool DisplayTakeLoss();
// Brings the visible surface back after a loss.
void DisplayRestore();

// Blocks until the next vertical blank, never less than one refresh since
// the previous wait.
void DisplayWaitVerticalBlank();
// Shows a finished frame of width x height pixels; false when the surfaces
// were lost on the way (DisplayTakeLoss then reports that loss).
bool DisplayPresent(const uint32_t* pixels, int32_t width, int32_t height);
// Frames that reached the screen so far; the main loop compares it across a
// frame to learn whether that frame showed anything.
uint32_t DisplayPresentCount();
// Waits about one refresh period and shows nothing: the pace of a frame that
// presented nothing (a paused stage, no display), which would otherwise leave
// the main loop spinning.
void DisplayWaitIdle();

// Shutdown, in this order when full screen: give the desktop its mode back,
// then close the device.
void DisplayRestoreMode();
void DisplayClose();

}  // namespace plat
