// zoDraw: the display, the 500-slot sprite table, clipped colour-keyed drawing,
// frame presentation with the JitterRows transition, lost-surface restore and
// the credit lines' text output.
#pragma once
#include <cstdint>

struct ClipRectangle {
  int32_t left, top, right, bottom;  // right and bottom exclusive
};

struct ScreenTransitionRecord {
  int32_t type;       // TransitionJitterRows
  int32_t length;     // steps
  int32_t step;       // 0 when idle; counts down at each Present
  int32_t direction;  // -1 while running, 0 idle
};

enum : int32_t { TransitionJitterRows = 3 };
enum : int32_t { SpriteSlotCount = 500, SpriteNameMax = 30, FirstPictureSlot = 4 };

// Results of the drawing calls that report one.
enum : int32_t {
  DrawOk = 0,
  DrawFailed = static_cast<int32_t>(0x80004005u),
  DrawSurfaceLost = static_cast<int32_t>(0x887601C2u),
};

extern ClipRectangle ClipRect;
// The back buffer's whole rectangle, and where it goes on the desktop; the
// window procedure moves PresentTarget with the window.
extern ClipRectangle PresentSource;
extern ClipRectangle PresentTarget;
extern ScreenTransitionRecord ScreenTransition;
extern int32_t VSyncFlag;

namespace zoDraw {

extern int32_t ScreenWidth;
extern int32_t ScreenHeight;

int32_t Screen(int32_t width, int32_t height, int32_t placement);
void Release();
int32_t GetDisplayDepth();
// Every zoDraw global back to its start value, surfaces freed, without a call
// to the platform (for in-process reruns).
void ResetState();

int32_t LoadObject(const char* name, int32_t placement);
int32_t SwapObject(const char* name, int32_t slot, int32_t placement);
void RestoreObjects();
void SetDefaultColorKey(uint32_t colorref);
// The pixel value a COLORREF (0x00BBGGRR) takes in the engine's surfaces.
uint32_t MatchColor(uint32_t colorref);

void SetClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
void DrawObject(int32_t x, int32_t y, int32_t slot, int32_t left, int32_t top, int32_t right, int32_t bottom);
void DrawObjectOpaque(int32_t x, int32_t y, int32_t slot, int32_t left, int32_t top, int32_t right,
                      int32_t bottom);
int32_t ClearBackBuffer();
void CaptureToObject(int32_t slot, int32_t left, int32_t top, int32_t right, int32_t bottom);
void SetVSync(int32_t on);
void Present();
// Captures the back buffer into object 1 and starts an uncovering JitterRows
// transition of the given length; does nothing while no display is up.
void StartTransition(int32_t length);

// Credit text.
void CreateTextFont(int32_t face, int32_t height, int32_t angle, int32_t weight, int32_t italic,
                    int32_t underline);
void SetTextColors(uint32_t textColor, uint32_t backColor, int32_t transparent);
void PrintText(int32_t x, int32_t y, const char* utf8);
// Renders a line as PrintText would, without drawing it: the platform keeps
// rendered lines, so a line prepared at start-up costs nothing when printed.
void PrepareText(const char* utf8);
void ReleaseTextFont();
void FreeLogFont();

// The back buffer's pixels (0x00RRGGBB), ScreenWidth x ScreenHeight; null before Screen.
const uint32_t* BackBufferPixels();
// A slot's pixels and size (null when it holds no surface) and its stored name.
const uint32_t* ObjectPixels(int32_t slot, int32_t* width, int32_t* height);
const char* ObjectName(int32_t slot);
// Bits per pixel the surfaces are shown at: 16 quantises every colour to 5-6-5.
int32_t SurfaceDepth();

}  // namespace zoDraw
