// The screen layout and the revision are fixed per executable: each build links
// exactly one layout_*.cpp and one revision_*.cpp.
#pragma once
#include <cstdint>

enum : int32_t {
  PresentationFullscreen = 0,
  PresentationWindowed = 1,
};

enum : int32_t {
  ShellKeepRunningInactive = 2,  // run frames while another program is active
  ShellNotTopmost = 1,           // the windowed window is not made topmost
};

struct ScreenLayout {
  const char* name;          // "640x480" ...
  int32_t ScreenWidth;       // pixels
  int32_t ScreenHeight;      // pixels
  int32_t FieldLeft;         // x of the 360-pixel play field
  int32_t ExtraHeight;       // ScreenHeight - 480: bottom-anchored positions move by it
  int32_t PresentationMode;  // PresentationFullscreen or PresentationWindowed
  int32_t ShellOptions;      // ShellKeepRunningInactive | ShellNotTopmost bits
};

extern const ScreenLayout Layout;

// 1 in the earlier revision (frame limiter, system-memory surfaces, 16-bit
// full-screen depth, ESC without its own quit message, older credit year).
extern const int32_t Revision2011;
