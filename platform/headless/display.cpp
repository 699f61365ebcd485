// Headless display device: keeps each presented frame in memory, advances the
// virtual clock at each vertical-blank wait, and fails or loses its surfaces
// when a test injects it.
#include <cstring>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/headless_internal.h"
#include "platform/plat_display.h"
#include "platform/plat_text.h"

namespace plat {

namespace {

struct HeadlessDisplay {
  bool open;
  int32_t desktopDepth;
  int32_t presented;
  int32_t vsyncWaits;
  int32_t modeRestores;
  bool lossPending;
  bool scheduledLossTaken;
  int32_t frameWidth;
  int32_t frameHeight;
  int32_t lossFrame;  // "lost@N" as injected when the device opened; -1 none
  bool keepLastFrame;  // a copy of each frame shown, for tests; off when nobody reads it
};

const HeadlessDisplay FreshDisplay = {false, 32, 0, 0, 0, false, false, 0, 0, -1, true};
HeadlessDisplay State = FreshDisplay;
std::vector<uint32_t> LastFrame;
std::vector<headless::DisplayModeRecord> Modes;

// Turns the named step into its result code: DisplayFailed when that failure is injected,
// otherwise DisplayOk. HasFailure aborts the program for a name outside the failure list, so every
// name passed here must be listed there.
int32_t Step(const char* failureName) {
  return headless::HasFailure(failureName) ? DisplayFailed : DisplayOk;
}

// Wraps the text in double quotes for a trace line, putting a backslash before each quote or
// backslash and writing a newline as \n; for example a"b becomes "a\"b". Other characters pass
// through as they are.
std::string Quoted(const char* text) {
  std::string out = "\"";
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == '"' || *p == '\\') out += '\\';
    if (*p == '\n') {
      out += "\\n";
      continue;
    }
    out += *p;
  }
  out += '"';
  return out;
}

}  // namespace

int32_t DisplayOpen() {
  const int32_t result = Step("display");
  // The device counts as open only when the "display" step succeeds.
  State.open = result == DisplayOk;
  // Read once here: every blit asks for losses, and looking the name up each
  // time cost more than the clipping.
  State.lossFrame = headless::FailureFrame("lost");
  return result;
}

int32_t DisplaySetCooperative(bool) { return Step("coop"); }

int32_t DisplayDesktopDepth() { return State.desktopDepth; }

int32_t DisplaySetMode(int32_t width, int32_t height, int32_t depth) {
  // The mode is recorded before the step runs, so a failed request still appears in
  // DisplayModes().
  Modes.push_back({width, height, depth});
  return Step("mode");
}

int32_t DisplayCreatePrimary(int32_t width, int32_t height) {
  const int32_t result = Step("primary");
  // A zero or negative size leaves the earlier frame size and buffer as they were.
  if (result == DisplayOk && width > 0 && height > 0) {
    // Made once here so presenting never allocates.
    if (State.keepLastFrame) LastFrame.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    State.frameWidth = width;
    State.frameHeight = height;
  }
  return result;
}

int32_t DisplayCreateBackBuffer(int32_t, int32_t) { return Step("backbuffer"); }

int32_t DisplayCreateObject(int32_t index, int32_t, int32_t) {
  // Index 2 checks the failure "object2". An index outside 0..3 gives a name that is not listed,
  // and the check aborts.
  const std::string name = "object" + std::to_string(index);
  return Step(name.c_str());
}

int32_t DisplayCreateClipper() { return Step("clipper"); }
int32_t DisplayClipperSetWindow() { return Step("clipper-window"); }
int32_t DisplayAttachClipper() { return Step("clipper-attach"); }

bool DisplayTakeLoss() {
  if (!State.open) return false;
  // A scheduled loss fires at most once per reset. With lost@5, calls before frame 5 return false,
  // the first call at frame 5 or later returns true, and later calls return false unless
  // LoseAllSurfaces sets a new loss.
  if (State.lossFrame >= 0 && !State.scheduledLossTaken && headless::FramesRun() >= State.lossFrame) {
    State.scheduledLossTaken = true;
    State.lossPending = true;
  }
  // Each pending loss is reported by exactly one call and then cleared. While the device is
  // closed, a loss stays pending.
  const bool lost = State.lossPending;
  State.lossPending = false;
  return lost;
}

void DisplayRestore() {}

void DisplayWaitVerticalBlank() {
  ++State.vsyncWaits;
  headless::AdvanceOneRefresh();
}

bool DisplayPresent(const uint32_t* pixels, int32_t width, int32_t height) {
  // A closed device or null pixels is not counted as presented.
  if (!State.open || pixels == nullptr) return true;
  // The copy needs the primary's size and an allocated buffer. A frame of another size is still
  // counted but not kept.
  if (width == State.frameWidth && height == State.frameHeight && !LastFrame.empty()) {
    std::memcpy(LastFrame.data(), pixels, LastFrame.size() * sizeof(uint32_t));
  }
  ++State.presented;
  return true;
}

void DisplayRestoreMode() { ++State.modeRestores; }

void DisplayClose() { State.open = false; }

void NoteTextPrinted(int32_t x, int32_t y, const char* utf8) {
  // Without tracing, no text line is built.
  if (!headless::Tracing()) return;
  headless::Emit("event=text x=" + std::to_string(x) + " y=" + std::to_string(y) + " text=" +
                 Quoted(utf8 == nullptr ? "" : utf8));
}

bool InstalledFontsVisible() { return !headless::HasFailure("fonts"); }

namespace headless {

void ResetDisplay() {
  State = FreshDisplay;
  LastFrame.clear();
  // Releases the frame buffer's memory, not just its contents.
  LastFrame.shrink_to_fit();
  Modes.clear();
}

void SetDesktopDepth(int32_t bits) { State.desktopDepth = bits; }
bool DisplayIsOpen() { return State.open; }
int32_t PresentedFrames() { return State.presented; }
const uint32_t* LastFramePixels() {
  // Null before the first present, even when the buffer is already allocated.
  return State.presented > 0 && !LastFrame.empty() ? LastFrame.data() : nullptr;
}
void KeepLastFrame(bool keep) { State.keepLastFrame = keep; }
int32_t LastFrameWidth() { return State.frameWidth; }
int32_t LastFrameHeight() { return State.frameHeight; }
int32_t VSyncWaits() { return State.vsyncWaits; }
const std::vector<DisplayModeRecord>& DisplayModes() { return Modes; }
int32_t DisplayModeRestores() { return State.modeRestores; }
void LoseAllSurfaces() { State.lossPending = true; }

void detail::ResetDisplayState() { ResetDisplay(); }

}  // namespace headless

}  // namespace plat
