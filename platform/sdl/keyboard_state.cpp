// Which keys the keyboard itself holds down, where the window system says so
// (X11): SDL knows only what its windows were told.
#include <SDL_syswm.h>
#include <X11/keysym.h>

#include "platform/sdl/sdl_internal.h"

namespace {

struct X11Keyboard {
  bool looked;
  decltype(&XQueryKeymap) queryKeymap;
  decltype(&XKeysymToKeycode) keysymToKeycode;
};
X11Keyboard X11 = {};

// Only the four keys mapped here have a name; any other key gives NoSymbol, so SdlKeysHeld answers
// false for the whole list.
KeySym X11Keysym(SDL_Keycode key) {
  switch (key) {
    case SDLK_RETURN: return XK_Return;
    case SDLK_KP_ENTER: return XK_KP_Enter;
    case SDLK_SPACE: return XK_space;
    case SDLK_ESCAPE: return XK_Escape;
    default: return NoSymbol;
  }
}

// Looks the functions up on the first call only, so a failed lookup is not retried; true only when
// both were found.
bool LoadX11Keyboard() {
  if (!X11.looked) {
    X11.looked = true;
    X11.queryKeymap = reinterpret_cast<decltype(&XQueryKeymap)>(SdlX11Function("XQueryKeymap"));
    X11.keysymToKeycode = reinterpret_cast<decltype(&XKeysymToKeycode)>(SdlX11Function("XKeysymToKeycode"));
  }
  return X11.queryKeymap != nullptr && X11.keysymToKeycode != nullptr;
}

}  // namespace

bool SdlKeysHeld(SDL_Window* window, const SDL_Keycode* keys, int count, bool* held) {
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo fails unless the caller's SDL version is filled in first.
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11 ||
      !LoadX11Keyboard()) {
    return false;
  }
  Display* display = info.info.x11.display;
  // XQueryKeymap fills 32 bytes, one bit per keycode 0 to 255.
  char map[32];
  X11.queryKeymap(display, map);
  for (int i = 0; i < count; ++i) {
    const KeySym sym = X11Keysym(keys[i]);
    const KeyCode code = sym != NoSymbol ? X11.keysymToKeycode(display, sym) : 0;
    // Entries of held before this key may already be written when false is returned.
    if (code == 0) return false;
    // Keycode 36, for example, is bit 4 (36 % 8) of byte 4 (36 / 8).
    held[i] = (map[code / 8] >> (code % 8) & 1) != 0;
  }
  return true;
}
