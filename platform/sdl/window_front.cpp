// The window brought to the front when a second copy asks, also from where
// the player put it out of sight: minimised, hidden or on another desktop.
#include <SDL_syswm.h>

#include <cstdio>

#include "platform/sdl/sdl_internal.h"

namespace {

struct X11Calls {
  bool looked;
  decltype(&XInternAtom) internAtom;
  decltype(&XGetSelectionOwner) getSelectionOwner;
  decltype(&XMapRaised) mapRaised;
  decltype(&XSendEvent) sendEvent;
  decltype(&XFlush) flush;
};
X11Calls X11 = {};

bool LoadX11() {
  if (!X11.looked) {
    X11.looked = true;
    X11.internAtom = reinterpret_cast<decltype(&XInternAtom)>(SdlX11Function("XInternAtom"));
    X11.getSelectionOwner = reinterpret_cast<decltype(&XGetSelectionOwner)>(SdlX11Function("XGetSelectionOwner"));
    X11.mapRaised = reinterpret_cast<decltype(&XMapRaised)>(SdlX11Function("XMapRaised"));
    X11.sendEvent = reinterpret_cast<decltype(&XSendEvent)>(SdlX11Function("XSendEvent"));
    X11.flush = reinterpret_cast<decltype(&XFlush)>(SdlX11Function("XFlush"));
  }
  return X11.internAtom != nullptr && X11.getSelectionOwner != nullptr && X11.mapRaised != nullptr &&
         X11.sendEvent != nullptr && X11.flush != nullptr;
}

// Under an X window manager, as a taskbar does it: mapping the window takes it
// out of its icon (or back under management when it was withdrawn), and the
// manager is asked to make it active, which it may refuse for a window on
// another desktop. SDL's own showing would wait for the window to be mapped,
// for as long as the manager leaves it unmapped there. False where no manager
// runs.
bool ActivateThroughWindowManager(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11 || !LoadX11()) {
    return false;
  }
  Display* display = info.info.x11.display;
  char managerSelection[32];
  std::snprintf(managerSelection, sizeof managerSelection, "WM_S%d", DefaultScreen(display));
  if (X11.getSelectionOwner(display, X11.internAtom(display, managerSelection, False)) == None) return false;
  const Window xwindow = info.info.x11.window;
  X11.mapRaised(display, xwindow);
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = xwindow;
  event.xclient.message_type = X11.internAtom(display, "_NET_ACTIVE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 2;  // the player's own request, as a taskbar's is
  event.xclient.data.l[1] = CurrentTime;
  X11.sendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                &event);
  X11.flush(display);
  return true;
}

}  // namespace

void SdlBringWindowToFront(SDL_Window* window) {
  const Uint32 flags = SDL_GetWindowFlags(window);
  if ((flags & SDL_WINDOW_SHOWN) != 0 && (flags & SDL_WINDOW_MINIMIZED) == 0) {
    SDL_RaiseWindow(window);
    return;
  }
  // Out of sight the window is unmapped, and SDL raises only a shown one.
  if (ActivateThroughWindowManager(window)) return;
  // With no manager to ask, the server maps the window at once and SDL gives
  // it the focus.
  SDL_ShowWindow(window);
  SDL_RestoreWindow(window);
  SDL_RaiseWindow(window);
}
