// The sprite table: loading pictures into slots, reading them again after a
// loss of surfaces, colour keys.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/bmp_reader.h"
#include "engine/zoDraw_internal.h"
#include "engine/zoSystem.h"
#include "platform/plat_display.h"
#include "platform/plat_file.h"
#include "platform/plat_system.h"

namespace zoDraw {

namespace {

// Well above any picture the reader accepts (16M pixels of 32 bits).
constexpr long MaxPictureFileBytes = 80L * 1024 * 1024;

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes) {
  std::FILE* f = plat::OpenDataFile(path.c_str());
  if (f == nullptr) return false;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  const long size = ok ? std::ftell(f) : -1;
  ok = ok && size > 0 && size <= MaxPictureFileBytes && std::fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    bytes->resize(static_cast<size_t>(size));
    ok = std::fread(bytes->data(), 1, bytes->size(), f) == bytes->size();
  }
  std::fclose(f);
  return ok;
}

// Where a picture of that name is read from: the program's folder. There are
// no bitmap resources to fall back on, so the file is the only place.
std::string PicturePath(const char* name) { return zoSystem::GetProgramDir(0) + name; }

// Reads the picture file into the slot's surface.
bool LoadPicture(SpriteObject* slot, const std::string& path) {
  if (path.size() > plat::MaxPathLength) return false;
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, &bytes)) return false;
  BmpInfo info;
  if (!ReadBmpInfo(bytes.data(), bytes.size(), &info)) return false;
  if (!AllocateSurface(&slot->surface, info.width, info.height)) return false;
  DecodeBmpPixels(bytes.data(), bytes.size(), info, slot->surface.pixels);
  if (SurfaceBits <= 16) {
    const size_t count = static_cast<size_t>(info.width) * static_cast<size_t>(info.height);
    for (size_t i = 0; i < count; ++i) slot->surface.pixels[i] = Quantize565(slot->surface.pixels[i]);
  }
  slot->surface.keyPixel = MatchColor(DefaultColorKey);
  slot->colorKey = static_cast<int32_t>(DefaultColorKey);
  return true;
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
  if (LoadPicture(&slot, path)) return found;
  zoSystem::ReportErrorAbout("zoDraw::LoadObject", "BMPファイルを読み込めません", 0, path);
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
  FreeSurface(&slot.surface);
  StoreName(&slot, name);
  const std::string path = PicturePath(slot.name);
  if (LoadPicture(&slot, path)) return 1;
  zoSystem::ReportErrorAbout("zoDraw::SwapObject", "BMPファイルを読み込めません", 0, path);
  return 0;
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
