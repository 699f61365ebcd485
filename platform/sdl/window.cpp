// The window, its message queue and the input that feeds it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "platform/plat_window.h"
#include "platform/sdl/sdl_internal.h"

namespace {

SDL_Window* g_window = nullptr;
bool g_fullscreen = false;
int32_t g_width = 0;  // the game's own picture
int32_t g_height = 0;

// Messages posted by the program itself; a full queue drops the newest, as the
// system's own posting queue does.
constexpr int kPostedCapacity = 256;
plat::Message g_posted[kPostedCapacity];
int g_postedHead = 0;
int g_postedCount = 0;

// An input message that waits behind the cursor message sent ahead of it.
plat::Message g_pendingInput;
bool g_hasPendingInput = false;

// Why the window could not be made, for the player.
char g_failure[512] = "";

// Video drivers that show nothing. SDL falls back on them by itself when no
// display answers, and the game would run unseen for ever: only an explicit
// SDL_VIDEODRIVER (as the tests give) may choose them.
const char* const kInvisibleDrivers[] = {"offscreen", "dummy", "evdev"};

// Video drivers with a framebuffer of the window system's own, reached
// without GL. Wayland's has none.
const char* const kFramebufferDrivers[] = {"x11", "offscreen", "dummy"};

// Whether the running video driver is one of `names`.
template <size_t N>
bool CurrentDriverIn(const char* const (&names)[N]) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  for (const char* name : names) {
    if (strcasecmp(driver, name) == 0) return true;
  }
  return false;
}

// Also printed by scripts/setup.sh before it builds.
constexpr const char* kNoDisplayAdvice =
    "Run the game in a graphical session, or set DISPLAY (for example DISPLAY=:0).";

bool g_quitPending = false;
int32_t g_quitCode = 0;

// Asked to end by the player or the system; never taken back.
bool g_endRequested = false;

// Key table by virtual-key code, as of the last key message taken.
bool g_keyDown[256];

constexpr int32_t kVkOther = 0xFF;

int32_t VirtualKey(SDL_Keycode key) {
  if (key >= 'a' && key <= 'z') return key - 'a' + 'A';
  if (key >= '0' && key <= '9') return key;
  if (key >= SDLK_F1 && key <= SDLK_F12) return 112 + (key - SDLK_F1);
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return 97 + (key - SDLK_KP_1);
  switch (key) {
    case SDLK_RETURN: case SDLK_KP_ENTER: return plat::VkReturn;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return plat::VkShift;
    case SDLK_LCTRL: case SDLK_RCTRL: return plat::VkControl;
    case SDLK_LALT: case SDLK_RALT: return plat::VkMenu;
    case SDLK_ESCAPE: return plat::VkEscape;
    case SDLK_SPACE: return plat::VkSpace;
    case SDLK_LEFT: return plat::VkLeft;
    case SDLK_UP: return plat::VkUp;
    case SDLK_RIGHT: return plat::VkRight;
    case SDLK_DOWN: return plat::VkDown;
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_PAUSE: return 19;
    case SDLK_CAPSLOCK: return 20;
    case SDLK_PAGEUP: return 33;
    case SDLK_PAGEDOWN: return 34;
    case SDLK_END: return 35;
    case SDLK_HOME: return 36;
    case SDLK_INSERT: return 45;
    case SDLK_DELETE: return 46;
    case SDLK_LGUI: return 91;
    case SDLK_RGUI: return 92;
    case SDLK_APPLICATION: return 93;
    case SDLK_KP_0: return 96;
    case SDLK_KP_MULTIPLY: return 106;
    case SDLK_KP_PLUS: return 107;
    case SDLK_KP_MINUS: return 109;
    case SDLK_KP_PERIOD: return 110;
    case SDLK_KP_DIVIDE: return 111;
    case SDLK_NUMLOCKCLEAR: return 144;
    case SDLK_SCROLLLOCK: return 145;
    case SDLK_SEMICOLON: return 186;
    case SDLK_EQUALS: return 187;
    case SDLK_COMMA: return 188;
    case SDLK_MINUS: return 189;
    case SDLK_PERIOD: return 190;
    case SDLK_SLASH: return 191;
    case SDLK_BACKQUOTE: return 192;
    case SDLK_LEFTBRACKET: return 219;
    case SDLK_BACKSLASH: return 220;
    case SDLK_RIGHTBRACKET: return 221;
    case SDLK_QUOTE: return 222;
    default: return kVkOther;
  }
}

// Alt and F10 belong to the system, and so does every key struck with Alt
// (but not AltGr, which arrives as Ctrl+Alt).
bool IsSystemKey(int32_t vk, Uint16 mod) {
  if (vk == plat::VkMenu || vk == plat::VkF10) return true;
  return (mod & KMOD_ALT) != 0 && (mod & KMOD_CTRL) == 0;
}

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

int32_t FloorDiv(int32_t a, int32_t b) {
  int32_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Window pixels to the game's own pixels. A renderer with a logical size has
// converted the event already; otherwise undo the whole-factor centred scaling.
void ToGamePixels(int32_t wx, int32_t wy, int32_t* gx, int32_t* gy) {
  int32_t x = wx, y = wy;
  SDL_Renderer* renderer = g_window ? SDL_GetRenderer(g_window) : nullptr;
  int lw = 0, lh = 0;
  if (renderer) SDL_RenderGetLogicalSize(renderer, &lw, &lh);
  if (lw <= 0 && g_window && g_width > 0 && g_height > 0) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(g_window, &ww, &wh);
    if (ww != g_width || wh != g_height) {
      int32_t scale = ww / g_width < wh / g_height ? ww / g_width : wh / g_height;
      if (scale < 1) scale = 1;
      x = FloorDiv(wx - (ww - g_width * scale) / 2, scale);
      y = FloorDiv(wy - (wh - g_height * scale) / 2, scale);
    }
  }
  *gx = Clamp(x, 0, g_width > 0 ? g_width - 1 : 0);
  *gy = Clamp(y, 0, g_height > 0 ? g_height - 1 : 0);
}

// Turns one event into a message; false for events the program has no use for.
bool Translate(const SDL_Event& ev, plat::Message* out) {
  *out = plat::Message{};
  switch (ev.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      int32_t vk = VirtualKey(ev.key.keysym.sym);
      bool sys = IsSystemKey(vk, ev.key.keysym.mod);
      if (ev.type == SDL_KEYDOWN) {
        out->kind = sys ? plat::MsgSysKeyDown : plat::MsgKeyDown;
      } else {
        out->kind = sys ? plat::MsgSysKeyUp : plat::MsgKeyUp;
      }
      out->wparam = vk;
      return true;
    }
    case SDL_MOUSEMOTION:
      // Every move over the window first asks which cursor to show.
      g_pendingInput = plat::Message{plat::MsgMouseMove, 0, 0, 0};
      ToGamePixels(ev.motion.x, ev.motion.y, &g_pendingInput.x, &g_pendingInput.y);
      g_hasPendingInput = true;
      out->kind = plat::MsgSetCursor;
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      bool left = ev.button.button == SDL_BUTTON_LEFT;
      if (!left && ev.button.button != SDL_BUTTON_RIGHT) return false;
      if (ev.type == SDL_MOUSEBUTTONUP) {
        out->kind = left ? plat::MsgLButtonUp : plat::MsgRButtonUp;
      } else if (ev.button.clicks % 2 == 0) {
        out->kind = left ? plat::MsgLButtonDblClk : plat::MsgRButtonDblClk;
      } else {
        out->kind = left ? plat::MsgLButtonDown : plat::MsgRButtonDown;
      }
      ToGamePixels(ev.button.x, ev.button.y, &out->x, &out->y);
      return true;
    }
    case SDL_WINDOWEVENT:
      switch (ev.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          out->kind = plat::MsgActivateApp;
          out->wparam = 1;
          return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          out->kind = plat::MsgActivateApp;
          out->wparam = 0;
          return true;
        case SDL_WINDOWEVENT_MOVED:
          out->kind = plat::MsgMove;
          out->x = ev.window.data1;
          out->y = ev.window.data2;
          return true;
        case SDL_WINDOWEVENT_ENTER:
          out->kind = plat::MsgSetCursor;
          return true;
        case SDL_WINDOWEVENT_CLOSE:
          SdlAsksToEnd(ev);
          out->kind = plat::MsgClose;
          return true;
        default:
          return false;
      }
    case SDL_QUIT:
      SdlAsksToEnd(ev);
      out->kind = plat::MsgClose;
      return true;
    default:
      return false;
  }
}

void UpdateKeyTable(const plat::Message& msg) {
  if (msg.wparam < 0 || msg.wparam > 255) return;
  switch (msg.kind) {
    case plat::MsgKeyDown:
    case plat::MsgSysKeyDown:
      g_keyDown[msg.wparam] = true;
      break;
    case plat::MsgKeyUp:
    case plat::MsgSysKeyUp:
      g_keyDown[msg.wparam] = false;
      break;
    default:
      break;
  }
}

bool VideoReady() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

bool EnvSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

// True when `name` is one entry of SDL_VIDEODRIVER's comma-separated list
// (SDL compares the names without regard to case).
bool DriverAskedFor(const char* name) {
  const char* list = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (list == nullptr) return false;
  const size_t length = std::strlen(name);
  for (const char* entry = list; *entry != '\0';) {
    const char* end = std::strchr(entry, ',');
    const size_t entryLength = end != nullptr ? static_cast<size_t>(end - entry) : std::strlen(entry);
    if (entryLength == length && strncasecmp(entry, name, length) == 0) return true;
    if (end == nullptr) break;
    entry = end + 1;
  }
  return false;
}

// The driver of the display the environment names ("x11" for DISPLAY,
// "wayland" for WAYLAND_DISPLAY, both in SDL's own order); null when none is
// named. Named, SDL starts that driver or fails with its reason; left to
// choose, it falls back on a driver that shows nothing when the display does
// not answer at once.
const char* NamedDisplayDriver() {
  const bool x11 = EnvSet("DISPLAY");
  const bool wayland = EnvSet("WAYLAND_DISPLAY");
  if (x11 && wayland) return "x11,wayland";
  if (x11) return "x11";
  if (wayland) return "wayland";
  return nullptr;
}

// DISPLAY="…", WAYLAND_DISPLAY="…" or both, for a message.
void DescribeNamedDisplay(char* out, size_t size) {
  const char* x11 = EnvSet("DISPLAY") ? std::getenv("DISPLAY") : nullptr;
  const char* wayland = EnvSet("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : nullptr;
  if (x11 != nullptr && wayland != nullptr) {
    std::snprintf(out, size, "DISPLAY=\"%s\" or WAYLAND_DISPLAY=\"%s\"", x11, wayland);
  } else if (x11 != nullptr) {
    std::snprintf(out, size, "DISPLAY=\"%s\"", x11);
  } else {
    std::snprintf(out, size, "WAYLAND_DISPLAY=\"%s\"", wayland != nullptr ? wayland : "");
  }
}

// An X server resets when its last client leaves and drops every connection
// still in its set-up: a copy started just as the previous one, or any other
// program, closes its connection is turned away once, and the display answers
// again a moment later. A display that is really gone costs the 1.5 s of
// waits and five attempts to reach it.
constexpr uint32_t kDisplayRetryDelaysMs[] = {100, 200, 400, 800};

// Starts SDL's video on a display that shows the window; false with the
// reason stored otherwise.
bool StartVideo() {
  const bool driverChosen = EnvSet("SDL_VIDEODRIVER");
  const char* named = driverChosen ? nullptr : NamedDisplayDriver();
  if (named != nullptr) SDL_SetHint(SDL_HINT_VIDEODRIVER, named);
  const bool displayNamed = EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY");
  bool started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  // Only the driver chosen here is tried again: with SDL_VIDEODRIVER the
  // choice, and a name that is no driver at all, are the player's.
  for (uint32_t delay : kDisplayRetryDelaysMs) {
    if (started || named == nullptr) break;
    SDL_Delay(delay);
    started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  }
  if (!started) {
    if (!driverChosen && !displayNamed) {
      std::snprintf(g_failure, sizeof g_failure, "no display found (SDL: %s). %s", SDL_GetError(),
                    kNoDisplayAdvice);
    } else if (named != nullptr) {
      char display[256];
      DescribeNamedDisplay(display, sizeof display);
      std::snprintf(g_failure, sizeof g_failure, "the display %s could not be opened (SDL: %s)", display,
                    SDL_GetError());
    } else {
      std::snprintf(g_failure, sizeof g_failure, "the video system did not start (SDL: %s)", SDL_GetError());
    }
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  for (const char* invisible : kInvisibleDrivers) {
    if (driver == nullptr || strcasecmp(driver, invisible) != 0 || DriverAskedFor(invisible)) continue;
    std::snprintf(g_failure, sizeof g_failure,
                  "no display found (SDL offered only its \"%s\" video driver, which shows nothing). %s",
                  invisible, kNoDisplayAdvice);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  return true;
}

}  // namespace

SDL_Window* SdlMainWindow() { return g_window; }

bool SdlAsksToEnd(const SDL_Event& event) {
  const bool asks = event.type == SDL_QUIT ||
                    (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
                     g_window != nullptr && event.window.windowID == SDL_GetWindowID(g_window));
  if (asks) g_endRequested = true;
  return asks;
}

namespace {

int SDLCALL NoteEndRequest(void*, SDL_Event* event) {
  SdlAsksToEnd(*event);
  return 1;
}

}  // namespace

bool SdlEndRequested() { return g_endRequested; }

bool SdlLookForEndRequest() {
  if (!g_endRequested && SDL_WasInit(SDL_INIT_EVENTS) != 0) {
    SDL_PumpEvents();
    SDL_FilterEvents(NoteEndRequest, nullptr);
  }
  return g_endRequested;
}

SDL_Surface* SdlPlainWindowSurface(SDL_Window* window) {
  // Elsewhere a plain surface is none at all, and SDL would not try again.
  if (!CurrentDriverIn(kFramebufferDrivers)) return SDL_GetWindowSurface(window);
  // Over an SDL_FRAMEBUFFER_ACCELERATION of the player's too; SDL reads it
  // only for the first surface.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  return surface;
}

bool SdlVideoShowsWindows() {
  return SDL_GetCurrentVideoDriver() != nullptr && !CurrentDriverIn(kInvisibleDrivers);
}

namespace plat {

bool CreateMainWindow(const WindowSettings& settings) {
  if (g_window) return true;
  g_failure[0] = '\0';
  if (settings.width <= 0 || settings.height <= 0) {
    std::snprintf(g_failure, sizeof g_failure, "the picture size %dx%d is empty", settings.width,
                  settings.height);
    return false;
  }
  // Win32 never reports the cursor outside the client area, and the close box
  // goes through the program's own close handling.
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (!StartVideo()) return false;
  Uint32 flags = SDL_WINDOW_HIDDEN;
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, w = settings.width, h = settings.height;
  SDL_Rect desktop;
  if (settings.fullscreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
    // Already desktop-sized: with no window manager to honour the full-screen
    // request, the window would otherwise stay at the picture's size.
    if (SDL_GetDisplayBounds(0, &desktop) == 0) {
      x = desktop.x;
      y = desktop.y;
      w = desktop.w;
      h = desktop.h;
    }
  }
  g_window = SDL_CreateWindow(settings.title ? settings.title : "", x, y, w, h, flags);
  if (!g_window) {
    std::snprintf(g_failure, sizeof g_failure, "SDL: %s", SDL_GetError());
    return false;
  }
  g_fullscreen = settings.fullscreen;
  g_width = settings.width;
  g_height = settings.height;
  return true;
}

const char* WindowFailureReason() { return g_failure; }

void ShowMainWindow() {
  if (!g_window) return;
  SDL_ShowWindow(g_window);
  // Without a window manager no focus event may ever come, and a full-screen
  // game waits for activation before it runs a frame.
  PostMessage(Message{MsgActivateApp, 1, 0, 0});
  int x = 0, y = 0;
  SDL_GetWindowPosition(g_window, &x, &y);
  PostMessage(Message{MsgMove, 0, x, y});
  PostMessage(Message{MsgSetCursor, 0, 0, 0});
}

void DestroyMainWindow() {
  if (!g_window) return;
  SDL_SetWindowGrab(g_window, SDL_FALSE);
  SDL_DestroyWindow(g_window);
  g_window = nullptr;
}

bool MainWindowExists() { return g_window != nullptr; }

void MinimizeMainWindow() {
  if (g_window) SDL_MinimizeWindow(g_window);
}

bool PeekMessage(Message* out) {
  // Not the music: its notice, posted here, would come before every event of
  // SDL's, and a tune that ends at once would keep the queue full for ever.
  SdlPollInstanceRequests();
  if (g_postedCount > 0) {
    *out = g_posted[g_postedHead];
    g_postedHead = (g_postedHead + 1) % kPostedCapacity;
    --g_postedCount;
    UpdateKeyTable(*out);
    return true;
  }
  if (g_quitPending) {
    g_quitPending = false;
    *out = Message{MsgQuit, g_quitCode, 0, 0};
    return true;
  }
  if (g_hasPendingInput) {
    g_hasPendingInput = false;
    *out = g_pendingInput;
    return true;
  }
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return false;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    if (Translate(ev, out)) {
      UpdateKeyTable(*out);
      return true;
    }
  }
  return false;
}

void WaitMessage() {
  for (;;) {
    SdlPollInstanceRequests();
    if (g_postedCount > 0 || g_quitPending || g_hasPendingInput) return;
    // Short slices, so the music's end and a second copy's request get through.
    if (!SDL_WasInit(SDL_INIT_EVENTS)) {
      SDL_Delay(50);
    } else if (SDL_WaitEventTimeout(nullptr, 50)) {
      return;
    }
    // After a slice, not before: a tune that ends at once is restarted at most
    // once a slice while no frames run.
    SdlMusicPoll();
  }
}

void PostMessage(const Message& msg) {
  if (g_postedCount == kPostedCapacity) return;
  g_posted[(g_postedHead + g_postedCount) % kPostedCapacity] = msg;
  ++g_postedCount;
}

void PostQuitMessage(int32_t code) {
  g_quitPending = true;
  g_quitCode = code;
}

bool IsKeyDown(int32_t vk) { return vk >= 0 && vk <= 255 && g_keyDown[vk]; }

void ShowCursor(bool show) {
  if (VideoReady()) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

bool GetCursorPos(int32_t* x, int32_t* y) {
  if (!VideoReady()) return false;
  int gx = 0, gy = 0;
  SDL_GetGlobalMouseState(&gx, &gy);
  *x = gx;
  *y = gy;
  return true;
}

void ConfineCursor(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (!g_window || right <= left || bottom <= top) return;
  // The rectangle is in the game's desktop pixels; a scaled full-screen
  // picture sits centred in the window, so map it onto the picture.
  int wx = 0, wy = 0, ww = 0, wh = 0;
  SDL_GetWindowPosition(g_window, &wx, &wy);
  SDL_GetWindowSize(g_window, &ww, &wh);
  int32_t scale = 1, offX = 0, offY = 0;
  if (g_fullscreen && g_width > 0 && g_height > 0) {
    scale = ww / g_width < wh / g_height ? ww / g_width : wh / g_height;
    if (scale < 1) scale = 1;
    offX = (ww - g_width * scale) / 2;
    offY = (wh - g_height * scale) / 2;
  }
  SDL_Rect rect;
  rect.x = offX + (left - wx) * scale;
  rect.y = offY + (top - wy) * scale;
  rect.w = (right - left) * scale;
  rect.h = (bottom - top) * scale;
  if (SDL_SetWindowMouseRect(g_window, &rect) != 0) SDL_SetWindowGrab(g_window, SDL_TRUE);
}

void ReleaseCursorConfinement() {
  if (!g_window) return;
  SDL_SetWindowMouseRect(g_window, nullptr);
  SDL_SetWindowGrab(g_window, SDL_FALSE);
}

void DisableScreenSaver() {
  if (VideoReady()) SDL_DisableScreenSaver();
}

void EnableIme(bool on) {
  if (!VideoReady()) return;
  if (on) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

}  // namespace plat
