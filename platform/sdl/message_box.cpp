// The error box as a window of our own, drawn with the game's font: SDL's own
// box on X11 draws through core X fonts, which have no Japanese glyphs, and
// knows nothing of the screen's edges. Modal: no game frame runs, and no key
// or click meant for the box reaches the game. It gives way once the game is
// asked to end.
#include <cstdio>

#include "platform/common/message_box_picture.h"
#include "platform/sdl/sdl_internal.h"

namespace {

plat::MessageBoxPicture Picture;

// The keys that close the box.
constexpr SDL_Keycode kClosingKeys[] = {SDLK_RETURN, SDLK_KP_ENTER, SDLK_SPACE, SDLK_ESCAPE};
constexpr int kClosingKeyCount = sizeof kClosingKeys / sizeof kClosingKeys[0];

struct BoxState {
  SDL_Window* window;
  Uint32 id;
  bool standing;                   // shown: a key pressed from now on is meant for it
  bool keyboardTells;              // the window system says which keys are down
  bool down[kClosingKeyCount];     // each closing key, as it said last
  bool released[kClosingKeyCount]; // up since the box began: its next press is fresh
  SDL_Keycode armedKey;  // a closing key pressed while the box stands; its release closes the box
  bool buttonArmed;      // the button pressed; released over it, it closes the box
  bool redraw;
  bool done;
};
BoxState Box;

int ClosingKeyIndex(SDL_Keycode key) {
  for (int i = 0; i < kClosingKeyCount; ++i) {
    if (kClosingKeys[i] == key) return i;
  }
  return -1;
}

// Only a key that goes down while the box stands closes it. SDL's own view
// cannot tell: a key held since before the box reaches it as repeats, the
// first of which SDL takes for a press once the focus has moved (a window
// manager moves it between the game's window and the box), and at each such
// move SDL lets go of every key it holds. The keyboard itself is asked where
// the window system allows it; elsewhere SDL's view is all there is.
void LookAtKeyboard() {
  bool down[kClosingKeyCount];
  Box.keyboardTells = SdlKeysHeld(Box.window, kClosingKeys, kClosingKeyCount, down);
  if (!Box.keyboardTells) return;
  for (int i = 0; i < kClosingKeyCount; ++i) {
    Box.down[i] = down[i];
    if (!down[i]) Box.released[i] = true;
  }
}

bool OverButton(Uint32 window, int32_t x, int32_t y) {
  return window == Box.id && x >= Picture.buttonX && x < Picture.buttonX + Picture.buttonWidth &&
         y >= Picture.buttonY && y < Picture.buttonY + Picture.buttonHeight;
}

// Keys, clicks, motion and text: what the box takes from the game.
bool IsInput(Uint32 type) {
  switch (type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
      return true;
    default:
      return false;
  }
}

// Takes every key, click and text event, whichever window it is for (the box
// is modal), and the box's own window events; the rest stays queued for the
// game in its order.
int SDLCALL TakeBoxEvents(void*, SDL_Event* ev) {
  switch (ev->type) {
    case SDL_KEYDOWN: {
      const int key = ClosingKeyIndex(ev->key.keysym.sym);
      if (key >= 0) {
        if (Box.standing && Box.released[key] && ev->key.repeat == 0) Box.armedKey = kClosingKeys[key];
        Box.released[key] = false;
      }
      return 0;
    }
    case SDL_KEYUP: {
      const int key = ClosingKeyIndex(ev->key.keysym.sym);
      // Still down on the keyboard: SDL letting go as the focus moved.
      if (key < 0 || (Box.keyboardTells && Box.down[key])) return 0;
      Box.released[key] = true;
      if (Box.armedKey == kClosingKeys[key]) Box.done = true;
      return 0;
    }
    case SDL_MOUSEBUTTONDOWN:
      if (ev->button.button == SDL_BUTTON_LEFT) {
        Box.buttonArmed = OverButton(ev->button.windowID, ev->button.x, ev->button.y);
      }
      return 0;
    case SDL_MOUSEBUTTONUP:
      if (ev->button.button == SDL_BUTTON_LEFT && Box.buttonArmed &&
          OverButton(ev->button.windowID, ev->button.x, ev->button.y)) {
        Box.done = true;
      }
      if (ev->button.button == SDL_BUTTON_LEFT) Box.buttonArmed = false;
      return 0;
    case SDL_WINDOWEVENT:
      if (ev->window.windowID != Box.id) {
        // The game's window closed: the box gives way, and the game meets
        // the request next.
        if (SdlAsksToEnd(*ev)) Box.done = true;
        return 1;
      }
      if (ev->window.event == SDL_WINDOWEVENT_EXPOSED || ev->window.event == SDL_WINDOWEVENT_SHOWN) {
        Box.redraw = true;
      }
      // The box's own close means OK.
      if (ev->window.event == SDL_WINDOWEVENT_CLOSE) Box.done = true;
      return 0;
    case SDL_QUIT:
      // Asked to end (SIGTERM, SIGINT, the session ending): as above.
      SdlAsksToEnd(*ev);
      Box.done = true;
      return 1;
    default:
      return IsInput(ev->type) ? 0 : 1;
  }
}

// One pass over what has arrived.
void TakeArrivedEvents() {
  SDL_PumpEvents();
  LookAtKeyboard();
  SDL_FilterEvents(TakeBoxEvents, nullptr);
}

// What is left of the box's input once it is gone.
int SDLCALL DropBoxLeftovers(void*, SDL_Event* ev) {
  if (IsInput(ev->type)) return 0;
  return ev->type == SDL_WINDOWEVENT && ev->window.windowID == Box.id ? 0 : 1;
}

// False when the picture cannot reach the window.
bool Redraw() {
  SDL_Surface* surface = SDL_GetWindowSurface(Box.window);
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(Picture.pixels, Picture.width, Picture.height, 32,
                                                            Picture.width * 4, SDL_PIXELFORMAT_RGB888);
  const bool shown = surface != nullptr && picture != nullptr &&
                     SDL_BlitSurface(picture, nullptr, surface, nullptr) == 0 &&
                     SDL_UpdateWindowSurface(Box.window) == 0;
  if (picture != nullptr) SDL_FreeSurface(picture);
  return shown;
}

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v > hi ? hi : (v < lo ? lo : v); }

// SDL's Wayland driver (2.26, with libdecor) keeps a window's decorations
// after the window is gone, and the compositor's next word to them (the box
// no longer active) reaches freed memory: there the box's window is made
// once and only hidden between boxes.
SDL_Window* KeptWindow = nullptr;

// Borderless: where no window manager draws a frame the box draws its own
// title, and where one does, the box looks the same. Above the game's window
// even when that covers the screen.
SDL_Window* BoxWindow(const char* title, int32_t x, int32_t y) {
  SDL_Window* window = KeptWindow;
  KeptWindow = nullptr;
  if (window == nullptr) {
    return SDL_CreateWindow(title, x, y, Picture.width, Picture.height,
                            SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP |
                                SDL_WINDOW_SKIP_TASKBAR);
  }
  SDL_SetWindowTitle(window, title);
  SDL_SetWindowSize(window, Picture.width, Picture.height);
  SDL_SetWindowPosition(window, x, y);
  return window;
}

void PutAwayBoxWindow() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && SDL_strcasecmp(driver, "wayland") == 0) {
    SDL_HideWindow(Box.window);
    KeptWindow = Box.window;
  } else {
    SDL_DestroyWindow(Box.window);
  }
}

// Why the box is not shown, kept from SDL's next calls.
char Reason[512];

// Why the call just made failed: SDL's reason, its error cleared before the
// call (one left from earlier names something else), or ours where SDL
// gives none.
const char* Failure(const char* ours) {
  const char* sdl = SDL_GetError();
  std::snprintf(Reason, sizeof Reason, "%s", sdl[0] != '\0' ? sdl : ours);
  return Reason;
}

}  // namespace

bool SdlShowMessageBox(const char* title, const char* text, const char* subject, const char** why) {
  *why = nullptr;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || !SdlVideoShowsWindows()) return false;
  SDL_Window* main = SdlMainWindow();
  const bool mainShown = main != nullptr && (SDL_GetWindowFlags(main) & SDL_WINDOW_SHOWN) != 0;
  int display = main != nullptr ? SDL_GetWindowDisplayIndex(main) : 0;
  if (display < 0) display = 0;
  SDL_Rect usable;
  SDL_ClearError();
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0 && SDL_GetDisplayBounds(display, &usable) != 0) {
    *why = Failure("the screen's size is unknown");
    return false;
  }
  if (!plat::ComposeMessageBox(title, text, subject, usable.w, usable.h, &Picture)) {
    *why = "no font to draw it with, or a screen too small";
    return false;
  }

  // Centred over the game's window, else on the screen; whole on the screen.
  int32_t cx = usable.x + usable.w / 2, cy = usable.y + usable.h / 2;
  if (mainShown) {
    int wx = 0, wy = 0, ww = 0, wh = 0;
    SDL_GetWindowPosition(main, &wx, &wy);
    SDL_GetWindowSize(main, &ww, &wh);
    cx = wx + ww / 2;
    cy = wy + wh / 2;
  }
  const int32_t x = Clamp(cx - Picture.width / 2, usable.x, usable.x + usable.w - Picture.width);
  const int32_t y = Clamp(cy - Picture.height / 2, usable.y, usable.y + usable.h - Picture.height);

  Box = BoxState{};
  SDL_ClearError();
  Box.window = BoxWindow(title, x, y);
  if (Box.window == nullptr) {
    *why = Failure("its window could not be made");
    return false;
  }
  Box.id = SDL_GetWindowID(Box.window);
  LookAtKeyboard();
  if (!Box.keyboardTells) {
    // Up as far as SDL saw last.
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    for (int i = 0; i < kClosingKeyCount; ++i) Box.released[i] = keys[SDL_GetScancodeFromKey(kClosingKeys[i])] == 0;
  }
  // A box that cannot be drawn would wait unseen: SDL's own stands in.
  SDL_ClearError();
  if (SdlPlainWindowSurface(Box.window) == nullptr) {
    *why = Failure("the video driver gives its window nothing to draw on");
  } else {
    SDL_ClearError();
    if (!Redraw()) *why = Failure("its picture could not be put in its window");
  }
  if (*why != nullptr) {
    PutAwayBoxWindow();
    Box = BoxState{};
    return false;
  }
  // What arrived before the box stands: a key pressed then does not close
  // it, and once the game has been asked to end no box shows.
  TakeArrivedEvents();
  if (SdlEndRequested()) {
    PutAwayBoxWindow();
    Box = BoxState{};
    return true;
  }
  // Only a window manager reads this; without one the box is above anyway.
  if (main != nullptr) SDL_SetWindowModalFor(Box.window, main);

  // The game's cursor may be hidden or held inside its picture.
  const int cursorShown = SDL_ShowCursor(SDL_QUERY);
  const SDL_bool grabbed = main != nullptr ? SDL_GetWindowGrab(main) : SDL_FALSE;
  const SDL_Rect* confinement = main != nullptr ? SDL_GetWindowMouseRect(main) : nullptr;
  SDL_Rect confinedTo = confinement != nullptr ? *confinement : SDL_Rect{};
  if (main != nullptr) {
    SDL_SetWindowMouseRect(main, nullptr);
    SDL_SetWindowGrab(main, SDL_FALSE);
  }
  SDL_ShowCursor(SDL_ENABLE);

  Box.standing = true;
  SDL_ShowWindow(Box.window);
  SDL_RaiseWindow(Box.window);
  // Without a window manager nothing else gives the box the keyboard.
  SDL_SetWindowInputFocus(Box.window);
  Redraw();
  while (!Box.done) {
    TakeArrivedEvents();
    // The picture reached the window once; a later miss shows at the next exposure.
    if (Box.redraw) {
      Box.redraw = false;
      Redraw();
    }
    if (!Box.done) SDL_Delay(10);
  }

  PutAwayBoxWindow();
  SDL_PumpEvents();
  SDL_FilterEvents(DropBoxLeftovers, nullptr);
  Box.window = nullptr;
  SDL_ShowCursor(cursorShown);
  if (mainShown) {
    // The keyboard goes back to the game, which had it before the box.
    SDL_RaiseWindow(main);
    SDL_SetWindowInputFocus(main);
    if (confinement != nullptr) SDL_SetWindowMouseRect(main, &confinedTo);
    if (grabbed) SDL_SetWindowGrab(main, SDL_TRUE);
  }
  return true;
}
