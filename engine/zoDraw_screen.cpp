// Display start-up and shutdown, and the surfaces' memory.
#include <cstring>

#include "engine/pixel_store.h"
#include "engine/zoDraw_internal.h"
#include "engine/zoSound.h"
#include "engine/zoSystem.h"
#include "layout/layout.h"
#include "platform/plat_display.h"
#include "platform/plat_text.h"
#include "platform/plat_window.h"

ClipRectangle PresentSource = {0, 0, 0, 0};
ClipRectangle PresentTarget = {0, 0, 0, 0};

namespace zoDraw {

int32_t ScreenWidth = 0;
int32_t ScreenHeight = 0;

SpriteObject SpriteTable[SpriteSlotCount];
PixelSurface BackBuffer = {};
bool PrimaryMade = false;
bool DeviceOpen = false;
bool DisplayReady = false;
int32_t DisplayDepth = 16;
int32_t SurfaceBits = 32;
uint32_t DefaultColorKey = 0;

namespace {

// Names stored in slots 0 to 3, indexed by slot.
const char* const InternalNames[4] = {"内部用１", "内部用２", "内部用３", "内部用４"};
// The message reported when internal slot i cannot be made.
const char* const InternalFailures[4] = {
    "Bufferスプライトが生成できません", "Screenスプライトが生成できません",
    "Fontスプライトが生成できません", "Fontバッファスプライトが生成できません"};

bool Fullscreen() { return PresentationMode == PresentationFullscreen; }

// Returns 0, so a failing Screen returns 0 with DisplayReady still false.
int32_t Fail(const char* message, int32_t result) {
  zoSystem::ReportError("zoDraw::Screen", message, result);
  return 0;
}

}  // namespace

// Frees first, so any pixels the surface held go back to the store. Each side is capped at 16384,
// so the count stays at or below 2^28, well under the store's limit. keyPixel is left 0 by
// FreeSurface.
bool AllocateSurface(PixelSurface* surface, int32_t width, int32_t height) {
  FreeSurface(surface);
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return false;
  uint32_t* pixels = TakePixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  if (pixels == nullptr) return false;
  surface->pixels = pixels;
  surface->width = width;
  surface->height = height;
  surface->lost = false;
  return true;
}

// With null pixels GiveBackPixels returns at once, so an empty surface can be freed again; all
// fields, keyPixel and lost included, go back to zero.
void FreeSurface(PixelSurface* surface) {
  GiveBackPixels(surface->pixels, static_cast<size_t>(surface->width) * static_cast<size_t>(surface->height));
  *surface = PixelSurface{};
}

void ClearSlot(SpriteObject* slot) {
  FreeSurface(&slot->surface);
  slot->name[0] = '\0';
  slot->placement = 2;
  slot->colorKey = 0;
}

// Only surfaces that hold pixels are marked; empty slots stay unmarked.
void PollSurfaceLoss() {
  if (!DeviceOpen || !plat::DisplayTakeLoss()) return;
  if (BackBuffer.pixels != nullptr) BackBuffer.lost = true;
  for (SpriteObject& slot : SpriteTable) {
    if (slot.surface.pixels != nullptr) slot.surface.lost = true;
  }
}

int32_t GetDisplayDepth() { return plat::DisplayDesktopDepth(); }

int32_t SurfaceDepth() { return SurfaceBits; }

int32_t Screen(int32_t width, int32_t height, int32_t placement) {
  // Every surface is engine memory, so where the placement would put it
  // makes no difference here.
  (void)placement;
  // Cleared first so that, if any later step fails, draws and Present refuse until a Screen
  // succeeds.
  DisplayReady = false;
  DeviceOpen = false;
  PrimaryMade = false;
  FreeSurface(&BackBuffer);
  // Only the internal objects 0 to 3 are freed here; pictures stay until the display is fully up.
  for (int32_t i = 0; i < 4; ++i) ClearSlot(&SpriteTable[i]);
  // The old picture of a transition is gone with the surfaces.
  ScreenTransition = ScreenTransitionRecord{0, 0, 0, 0};

  ScreenWidth = width;
  ScreenHeight = height;
  SetClipRect(0, 0, width, height);

  int32_t result = plat::DisplayOpen();
  if (result != 0) return Fail("DirectDrawが使用できません", result);
  // Set only once the open succeeds, so Release closes only a device that was opened.
  DeviceOpen = true;

  result = plat::DisplaySetCooperative(Fullscreen());
  if (result != 0) return Fail("フルスクリーン化できません", result);

  if (Fullscreen()) {
    DisplayDepth = Revision2011 ? 16 : GetDisplayDepth();
    result = plat::DisplaySetMode(width, height, DisplayDepth);
    if (result != 0) return Fail("解像度が変更できません", result);
    // SurfaceBits changes only after the mode is set; at 16, ToSurfacePixel quantises to 5-6-5.
    SurfaceBits = DisplayDepth;
  } else {
    SurfaceBits = GetDisplayDepth();
  }

  result = plat::DisplayCreatePrimary(width, height);
  if (result != 0) return Fail("表画面が生成できません", result);
  PrimaryMade = true;

  result = plat::DisplayCreateBackBuffer(width, height);
  // A zero platform result can still fail if the engine's own buffer cannot be had.
  if (result == 0 && !AllocateSurface(&BackBuffer, width, height)) result = plat::DisplayFailed;
  if (result != 0) return Fail("裏画面が生成できません", result);

  // The clipper steps are done only in windowed mode.
  if (!Fullscreen()) {
    result = plat::DisplayCreateClipper();
    if (result != 0) return Fail("クリップが生成できません", result);
    result = plat::DisplayClipperSetWindow();
    if (result != 0) return Fail("クリップにウィンドウハンドルを設定できません", result);
    result = plat::DisplayAttachClipper();
    if (result != 0) return Fail("表画面をクリップできません", result);
  }

  for (int32_t i = 0; i < 4; ++i) {
    SpriteObject& slot = SpriteTable[i];
    result = plat::DisplayCreateObject(i, width, height);
    if (result == 0 && !AllocateSurface(&slot.surface, width, height)) result = plat::DisplayFailed;
    if (result != 0) return Fail(InternalFailures[i], result);
    // Set after AllocateSurface, because that call leaves keyPixel at 0.
    slot.surface.keyPixel = MatchColor(0);
    slot.colorKey = 0;
    // Copies at most 31 bytes and always terminates.
    std::strncpy(slot.name, InternalNames[i], sizeof slot.name - 1);
    slot.name[sizeof slot.name - 1] = '\0';
    slot.placement = 2;
  }
  // Besides the back buffer, which the first frame clears, play writes only
  // object 1, when a transition captures the screen. Its pages are taken
  // now: the first frame after Enter would otherwise stop to be given them.
  PixelSurface& capture = SpriteTable[1].surface;
  std::memset(capture.pixels, 0, sizeof(uint32_t) * static_cast<size_t>(capture.width) * capture.height);

  // Frees the pictures of any earlier Screen; they are only dropped once every step has succeeded.
  for (int32_t i = FirstPictureSlot; i < SpriteSlotCount; ++i) ClearSlot(&SpriteTable[i]);

  PresentSource = {0, 0, width, height};
  PresentTarget = {ClientOriginX, ClientOriginY, ClientOriginX + width, ClientOriginY + height};

  // These start before DisplayReady is set, and Screen returns 1 only after all of them.
  zoSound::Init();
  zoSound::ClearTable();
  zoSound::InitMidi();
  zoSystem::Init();
  MakeTextDescription();
  DisplayReady = true;
  return 1;
}

void Release() {
  // Our own buffers go whether or not the device ever opened.
  for (SpriteObject& slot : SpriteTable) ClearSlot(&slot);
  if (DeviceOpen) {
    PrimaryMade = false;
    FreeSurface(&BackBuffer);
    if (Fullscreen()) plat::DisplayRestoreMode();
    plat::DisplayClose();
    DeviceOpen = false;
  }
  // Covers the case where the device never opened; after the freeing above it does nothing.
  FreeSurface(&BackBuffer);
  FreePictureReadBuffer();
  plat::CloseFonts();
  DisplayReady = false;
  // Fullscreen is checked after DisplayClose, so it reads PresentationMode and not the device.
  if (Fullscreen()) plat::MinimizeMainWindow();
}

void ResetState() {
  // Each slot is freed before being overwritten, so its pixels go back to the store.
  for (SpriteObject& slot : SpriteTable) {
    FreeSurface(&slot.surface);
    slot = SpriteObject{};
  }
  FreeSurface(&BackBuffer);
  PrimaryMade = false;
  DeviceOpen = false;
  DisplayReady = false;
  DisplayDepth = 16;
  SurfaceBits = 32;
  DefaultColorKey = 0;
  ScreenWidth = 0;
  ScreenHeight = 0;
  PresentSource = {0, 0, 0, 0};
  PresentTarget = {0, 0, 0, 0};
  ClipRect = {0, 0, 0, 0};
  ScreenTransition = ScreenTransitionRecord{0, 0, 0, 0};
  VSyncFlag = 1;
  ResetTextState();
}

const uint32_t* BackBufferPixels() { return BackBuffer.pixels; }

const uint32_t* ObjectPixels(int32_t slot, int32_t* width, int32_t* height) {
  if (slot < 0 || slot >= SpriteSlotCount) return nullptr;
  const PixelSurface& s = SpriteTable[slot].surface;
  // Sizes are written even for an empty slot, and they read 0 there.
  if (width != nullptr) *width = s.width;
  if (height != nullptr) *height = s.height;
  return s.pixels;
}

const char* ObjectName(int32_t slot) {
  // An out-of-range slot reads as an empty name.
  if (slot < 0 || slot >= SpriteSlotCount) return "";
  return SpriteTable[slot].name;
}

}  // namespace zoDraw
