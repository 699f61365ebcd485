// The sprite table: loading pictures into slots, reading them again after a
// loss of surfaces, colour keys.
#include <sanitizer/asan_interface.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/bmp_reader.h"
#include "engine/zoDraw_internal.h"
#include "engine/zoSystem.h"
#include "platform/plat_display.h"
#include "platform/plat_file.h"
#include "platform/plat_memory.h"
#include "platform/plat_system.h"

namespace zoDraw {

namespace {

// Well above any picture the reader accepts (16M pixels of 32 bits).
constexpr size_t MaxPictureFileBytes = size_t{80} << 20;
// One huge page: more than any picture of the game needs.
constexpr size_t FirstReadBufferBytes = size_t{2} << 20;

// Every picture file is read through this one buffer, kept at the size of the
// largest file so far: the 238 files of the start-up, and all of them again
// after a loss, then cost neither an allocation each nor the clearing of
// memory that the read overwrites at once. It is a large block, so its pages
// come a huge page at a time rather than one fault per 4 KiB.
struct ReadBufferRecord {
  uint8_t* bytes;
  size_t capacity;
};
ReadBufferRecord ReadBuffer = {nullptr, 0};

// Doubles the buffer, keeping its first kept bytes; never past one byte more
// than the largest file taken, which is enough to see that a file is larger.
bool GrowReadBuffer(size_t kept) {
  size_t capacity = ReadBuffer.capacity == 0 ? FirstReadBufferBytes : 2 * ReadBuffer.capacity;
  if (capacity > MaxPictureFileBytes + 1) capacity = MaxPictureFileBytes + 1;
  uint8_t* bytes = static_cast<uint8_t*>(plat::AllocateLargeBlock(capacity));
  if (bytes == nullptr) return false;
  if (kept > 0) std::memcpy(bytes, ReadBuffer.bytes, kept);
  FreePictureReadBuffer();
  ReadBuffer = ReadBufferRecord{bytes, capacity};
  return true;
}

// Why a picture did not load: the file, or the memory to hold it.
enum PictureResult { PictureLoaded, PictureUnreadable, PictureNoMemory };

// Reads the whole file into ReadBuffer; its size in *size. Read to its end
// rather than measured first: seeking to the end and back cost more calls
// into the system than the read itself.
PictureResult ReadWholeFile(const std::string& path, size_t* size) {
  std::FILE* f = plat::OpenDataFile(path.c_str());
  if (f == nullptr) return PictureUnreadable;
  // Straight into our buffer; the stream's own would only be in the way.
  std::setvbuf(f, nullptr, _IONBF, 0);
  ASAN_UNPOISON_MEMORY_REGION(ReadBuffer.bytes, ReadBuffer.capacity);
  size_t got = 0;
  PictureResult result = PictureLoaded;
  for (;;) {
    if (got == ReadBuffer.capacity && got > MaxPictureFileBytes) {
      result = PictureUnreadable;
      break;
    }
    if (got == ReadBuffer.capacity && !GrowReadBuffer(got)) {
      result = PictureNoMemory;
      break;
    }
    got += std::fread(ReadBuffer.bytes + got, 1, ReadBuffer.capacity - got, f);
    if (got < ReadBuffer.capacity) {
      if (std::ferror(f) != 0) result = PictureUnreadable;
      break;
    }
  }
  std::fclose(f);
  // In a sanitizer build a read past the file's end is caught.
  ASAN_POISON_MEMORY_REGION(ReadBuffer.bytes + got, ReadBuffer.capacity - got);
  *size = got;
  if (result == PictureLoaded && (got == 0 || got > MaxPictureFileBytes)) result = PictureUnreadable;
  return result;
}

// Where a picture of that name is read from: the program's folder. There are
// no bitmap resources to fall back on, so the file is the only place.
std::string PicturePath(const char* name) { return zoSystem::GetProgramDir(0) + name; }

// Reads the picture file into the slot's surface. The file is checked whole
// before the surface is touched, and the decoder then writes every pixel, so
// a surface of the same size (a re-read after a loss) is decoded into in
// place. A checked picture that gets no surface found no memory for it.
PictureResult LoadPicture(SpriteObject* slot, const std::string& path) {
  if (path.size() > plat::MaxPathLength) return PictureUnreadable;
  size_t size = 0;
  const PictureResult read = ReadWholeFile(path, &size);
  if (read != PictureLoaded) return read;
  BmpInfo info;
  if (!ReadBmpInfo(ReadBuffer.bytes, size, &info)) return PictureUnreadable;
  PixelSurface& surface = slot->surface;
  const bool sameSize = surface.pixels != nullptr && surface.width == info.width && surface.height == info.height;
  if (!sameSize && !AllocateSurface(&surface, info.width, info.height)) return PictureNoMemory;
  surface.lost = false;
  DecodeBmpPixels(ReadBuffer.bytes, size, info, surface.pixels);
  if (SurfaceBits <= 16) {
    const size_t count = static_cast<size_t>(info.width) * static_cast<size_t>(info.height);
    for (size_t i = 0; i < count; ++i) surface.pixels[i] = Quantize565(surface.pixels[i]);
  }
  surface.keyPixel = MatchColor(DefaultColorKey);
  slot->colorKey = static_cast<int32_t>(DefaultColorKey);
  return PictureLoaded;
}

// The box for a picture that did not load: a lack of memory is no fault of
// the file.
void ReportPictureFailure(const char* operation, PictureResult result, const std::string& path) {
  const char* message = result == PictureNoMemory ? "メモリが不足しています" : "BMPファイルを読み込めません";
  zoSystem::ReportErrorAbout(operation, message, 0, path);
}

bool NameTooLong(const char* name) { return std::strlen(name) > static_cast<size_t>(SpriteNameMax); }

void StoreName(SpriteObject* slot, const char* name) {
  // The name may be the slot's own (a re-read after a loss): copy through a
  // temporary so source and destination never overlap.
  char copy[sizeof slot->name];
  std::strncpy(copy, name, sizeof copy - 1);
  copy[sizeof copy - 1] = '\0';
  std::memcpy(slot->name, copy, sizeof copy);
  slot->placement = 2;
}

}  // namespace

uint32_t MatchColor(uint32_t colorref) { return ToSurfacePixel(ColorRefToRgb(colorref)); }

void SetDefaultColorKey(uint32_t colorref) { DefaultColorKey = colorref; }

int32_t LoadObject(const char* name, int32_t placement) {
  (void)placement;
  if (name == nullptr) name = "";
  // Every box names the file on stderr: a program started away from its
  // pictures should say where it looked.
  if (NameTooLong(name)) {
    zoSystem::ReportErrorAbout("zoDraw::LoadObject", "ファイル名またはリソース名が長すぎます", 0, PicturePath(name));
    return 0;
  }
  int32_t found = -1;
  for (int32_t i = FirstPictureSlot; i < SpriteSlotCount; ++i) {
    if (SpriteTable[i].name[0] == '\0') {
      found = i;
      break;
    }
  }
  if (found < 0) {
    zoSystem::ReportErrorAbout("zoDraw::LoadObject", "オブジェクト数が多過ぎます", 0, PicturePath(name));
    return 0;
  }
  SpriteObject& slot = SpriteTable[found];
  StoreName(&slot, name);
  const std::string path = PicturePath(name);
  const PictureResult result = LoadPicture(&slot, path);
  if (result == PictureLoaded) return found;
  ReportPictureFailure("zoDraw::LoadObject", result, path);
  return 0;
}

int32_t SwapObject(const char* name, int32_t slotNumber, int32_t placement) {
  (void)placement;
  if (name == nullptr) name = "";
  if (NameTooLong(name)) {
    zoSystem::ReportErrorAbout("zoDraw::SwapObject", "ファイル名またはリソース名が長すぎます", 0, PicturePath(name));
    return 0;
  }
  if (slotNumber < 0 || slotNumber >= SpriteSlotCount) return 0;
  SpriteObject& slot = SpriteTable[slotNumber];
  // A new picture of the old one's size is decoded into its surface; the
  // surface goes when the picture cannot be read.
  StoreName(&slot, name);
  const std::string path = PicturePath(slot.name);
  const PictureResult result = LoadPicture(&slot, path);
  if (result == PictureLoaded) return 1;
  FreeSurface(&slot.surface);
  ReportPictureFailure("zoDraw::SwapObject", result, path);
  return 0;
}

void FreePictureReadBuffer() {
  // The system's next mapping here must not inherit our poison.
  ASAN_UNPOISON_MEMORY_REGION(ReadBuffer.bytes, ReadBuffer.capacity);
  plat::FreeLargeBlock(ReadBuffer.bytes, ReadBuffer.capacity);
  ReadBuffer = ReadBufferRecord{nullptr, 0};
}

void RestoreObjects() {
  if (!DeviceOpen) return;
  plat::DisplayRestore();
  // The back buffer and the internal objects come back with their old
  // contents gone; the next frame redraws the back buffer.
  if (BackBuffer.lost) {
    std::memset(BackBuffer.pixels, 0, sizeof(uint32_t) * BackBuffer.width * BackBuffer.height);
    BackBuffer.lost = false;
  }
  for (int32_t i = 0; i < FirstPictureSlot; ++i) {
    PixelSurface& s = SpriteTable[i].surface;
    if (s.pixels != nullptr && s.lost) {
      std::memset(s.pixels, 0, sizeof(uint32_t) * s.width * s.height);
      s.lost = false;
    }
  }
  for (int32_t i = FirstPictureSlot; i < SpriteSlotCount; ++i) {
    SpriteObject& slot = SpriteTable[i];
    if (slot.name[0] == '\0' || slot.surface.pixels == nullptr || !slot.surface.lost) continue;
    slot.surface.lost = false;
    SetDefaultColorKey(static_cast<uint32_t>(slot.colorKey));
    SwapObject(slot.name, i, slot.placement);
  }
}

}  // namespace zoDraw
