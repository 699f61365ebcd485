// SDL display device: one renderer on the main window and one streaming
// texture that receives each finished frame. Full-screen layouts fill the
// screen's height with their aspect kept, centred on black (FitToScreen).
#include <SDL.h>

#include "platform/common/screen_fit.h"
#include "platform/plat_clock.h"
#include "platform/plat_display.h"
#include "platform/plat_text.h"
#include "platform/sdl/sdl_internal.h"

namespace plat {

namespace {

struct SdlDisplay {
  SDL_Renderer* renderer;
  SDL_Texture* texture;
  int32_t width;
  int32_t height;
  bool fullscreen;
  bool lossPending;
  bool rendererVsync;     // what the renderer was last told
  bool waitedThisFrame;   // DisplayWaitVerticalBlank ran since the last present
  bool presentBlocks;     // the renderer's present is seen to wait for the blank
  uint64_t nextBlank;     // our own pacing, in performance-counter ticks
  uint64_t slowPresents;  // recent presents that took a good part of a refresh
  int32_t refreshHz;      // the display's rate, read once when the device opens
  int32_t fitOutputWidth;   // full screen: the output size the scaling was chosen for
  int32_t fitOutputHeight;
  bool smoothScaling;       // a fractional fit: filtered rather than uneven pixels
};

SdlDisplay Display = {};
uint32_t PresentCount = 0;  // across reopenings, so a frame's before and after compare

int SDLCALL WatchResets(void*, SDL_Event* event) {
  if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET) {
    Display.lossPending = true;
  }
  return 0;
}

int32_t QueryRefreshHz() {
  SDL_Window* window = SdlMainWindow();
  SDL_DisplayMode mode;
  const int index = window != nullptr ? SDL_GetWindowDisplayIndex(window) : 0;
  if (SDL_GetCurrentDisplayMode(index < 0 ? 0 : index, &mode) == 0 && mode.refresh_rate > 0) {
    return mode.refresh_rate;
  }
  return 60;
}

bool MakeTexture() {
  if (Display.texture != nullptr) SDL_DestroyTexture(Display.texture);
  Display.texture = SDL_CreateTexture(Display.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                      Display.width, Display.height);
  if (Display.texture == nullptr) return false;
  SDL_SetTextureScaleMode(Display.texture, Display.smoothScaling ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  return true;
}

// Full screen: the logical size centres the picture and maps the mouse back;
// whether its scale is whole follows FitToScreen for the output as it is now
// (going full screen may finish only after the mode was set).
void FitToOutput() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(Display.renderer, &w, &h) != 0) return;
  if (w == Display.fitOutputWidth && h == Display.fitOutputHeight) return;
  Display.fitOutputWidth = w;
  Display.fitOutputHeight = h;
  const ScreenFit fit = FitToScreen(Display.width, Display.height, w, h);
  SDL_RenderSetIntegerScale(Display.renderer, fit.factor > 0 ? SDL_TRUE : SDL_FALSE);
  Display.smoothScaling = fit.factor == 0;
  if (Display.texture != nullptr) {
    SDL_SetTextureScaleMode(Display.texture, Display.smoothScaling ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  }
}

}  // namespace

int32_t DisplayOpen() {
  SDL_Window* window = SdlMainWindow();
  if (window == nullptr) return DisplayFailed;
  if (Display.renderer != nullptr) DisplayClose();
  Display = SdlDisplay{};
  // An accelerated device first, else the software renderer.
  Display.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  // The software renderer draws on the window's surface, taken here as the
  // error box takes its own: SDL's choice for the first surface holds for
  // every window after it, and where the driver allows, the box does
  // without GL.
  if (Display.renderer == nullptr && SdlPlainWindowSurface(window) != nullptr) {
    Display.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC);
  }
  if (Display.renderer == nullptr) return DisplayFailed;
  Display.rendererVsync = true;
  Display.refreshHz = QueryRefreshHz();
  SDL_AddEventWatch(WatchResets, nullptr);
  return DisplayOk;
}

int32_t DisplaySetCooperative(bool fullscreen) {
  Display.fullscreen = fullscreen;
  return Display.renderer != nullptr ? DisplayOk : DisplayFailed;
}

int32_t DisplayDesktopDepth() {
  SDL_Window* window = SdlMainWindow();
  const int index = window != nullptr ? SDL_GetWindowDisplayIndex(window) : 0;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(index < 0 ? 0 : index, &mode) != 0) return 32;
  // 24-bit colour held in 4-byte pixels is what a desktop calls 32 bits.
  if (SDL_BYTESPERPIXEL(mode.format) == 4) return 32;
  const int bits = SDL_BITSPERPIXEL(mode.format);
  return bits > 0 ? bits : 32;
}

int32_t DisplaySetMode(int32_t width, int32_t height, int32_t depth) {
  (void)depth;
  SDL_Window* window = SdlMainWindow();
  if (window == nullptr || Display.renderer == nullptr) return DisplayFailed;
  // The desktop keeps its own mode; the picture is scaled to it (FitToOutput).
  if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != SDL_WINDOW_FULLSCREEN_DESKTOP &&
      SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    return DisplayFailed;
  }
  if (SDL_RenderSetLogicalSize(Display.renderer, width, height) != 0) return DisplayFailed;
  return DisplayOk;
}

int32_t DisplayCreatePrimary(int32_t width, int32_t height) {
  if (Display.renderer == nullptr) return DisplayFailed;
  Display.width = width;
  Display.height = height;
  if (!Display.fullscreen) SDL_RenderSetLogicalSize(Display.renderer, width, height);
  return MakeTexture() ? DisplayOk : DisplayFailed;
}

int32_t DisplayCreateBackBuffer(int32_t, int32_t) { return DisplayOk; }
int32_t DisplayCreateObject(int32_t, int32_t, int32_t) { return DisplayOk; }
// The window system already keeps our drawing inside the window.
int32_t DisplayCreateClipper() { return DisplayOk; }
int32_t DisplayClipperSetWindow() { return DisplayOk; }
int32_t DisplayAttachClipper() { return DisplayOk; }

bool DisplayTakeLoss() {
  const bool lost = Display.lossPending;
  Display.lossPending = false;
  return lost;
}

void DisplayRestore() {
  if (Display.renderer != nullptr && Display.width > 0) MakeTexture();
}

void DisplayWaitVerticalBlank() {
  Display.waitedThisFrame = true;
  if (Display.renderer == nullptr) return;
  if (!Display.rendererVsync) {
    SDL_RenderSetVSync(Display.renderer, 1);
    Display.rendererVsync = true;
  }
  // Where the renderer's present really waits for the blank, that is the
  // wait. Elsewhere (virtual displays) wait for the next refresh tick here,
  // so a frame is never shorter than one refresh.
  const uint64_t frequency = SDL_GetPerformanceFrequency();
  const uint64_t period = frequency / static_cast<uint64_t>(Display.refreshHz);
  uint64_t now = SDL_GetPerformanceCounter();
  if (Display.presentBlocks) {
    Display.nextBlank = now + period;
    return;
  }
  if (Display.nextBlank == 0 || now >= Display.nextBlank + period) Display.nextBlank = now;
  SleepUntilCounter(Display.nextBlank);
  Display.nextBlank += period;
}

bool DisplayPresent(const uint32_t* pixels, int32_t width, int32_t height) {
  if (Display.renderer == nullptr || pixels == nullptr) return true;
  if (Display.lossPending) return false;
  if (!Display.waitedThisFrame && Display.rendererVsync) {
    SDL_RenderSetVSync(Display.renderer, 0);
    Display.rendererVsync = false;
  }
  if (Display.texture == nullptr || width != Display.width || height != Display.height) return true;
  if (Display.fullscreen) FitToOutput();
  SDL_UpdateTexture(Display.texture, nullptr, pixels, width * static_cast<int>(sizeof(uint32_t)));
  SDL_SetRenderDrawColor(Display.renderer, 0, 0, 0, 255);
  SDL_RenderClear(Display.renderer);
  SDL_RenderCopy(Display.renderer, Display.texture, nullptr, nullptr);
  const uint64_t frequency = SDL_GetPerformanceFrequency();
  const uint64_t before = SDL_GetPerformanceCounter();
  SDL_RenderPresent(Display.renderer);
  ++PresentCount;
  if (Display.waitedThisFrame) {
    // Judge over several frames whether presenting paces us by itself.
    const uint64_t took = SDL_GetPerformanceCounter() - before;
    const bool slow = took * 4 * static_cast<uint64_t>(Display.refreshHz) >= frequency;
    Display.slowPresents = (Display.slowPresents << 1 | (slow ? 1u : 0u)) & 0xFFu;
    Display.presentBlocks = __builtin_popcountll(Display.slowPresents) >= 6;
  }
  Display.waitedThisFrame = false;
  return !Display.lossPending;
}

uint32_t DisplayPresentCount() { return PresentCount; }

void DisplayWaitIdle() {
  const int32_t hz = Display.refreshHz > 0 ? Display.refreshHz : 60;
  SDL_Delay(static_cast<Uint32>((1000 + hz - 1) / hz));
}

void DisplayRestoreMode() {
  SDL_Window* window = SdlMainWindow();
  if (window != nullptr) SDL_SetWindowFullscreen(window, 0);
}

void DisplayClose() {
  SDL_DelEventWatch(WatchResets, nullptr);
  if (Display.texture != nullptr) SDL_DestroyTexture(Display.texture);
  if (Display.renderer != nullptr) SDL_DestroyRenderer(Display.renderer);
  Display = SdlDisplay{};
}

void NoteTextPrinted(int32_t, int32_t, const char*) {}
bool InstalledFontsVisible() { return true; }

}  // namespace plat
