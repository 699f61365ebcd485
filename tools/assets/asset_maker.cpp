/*
 * Generates the game's asset tree in outDir. It creates the folders, lets the painter functions
 * fill a PictureBook, then writes one bitmap per catalogue entry, followed by the fixed sound and
 * music files. A catalogue entry with no painted picture gets a grey diamond placeholder at the
 * catalogue size, while a painted picture must match that size exactly. The first failure stops
 * the run and returns a message naming the path, so later files are not written.
 */
#include "tools/assets/asset_maker.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "tools/assets/asset_catalog.h"
#include "tools/assets/audio.h"
#include "tools/assets/bmp_writer.h"
#include "tools/assets/picture_book.h"
#include "tools/assets/shapes.h"

namespace {

// Pictures the game loads but never shows: a small grey diamond keeps them valid and visible when inspected.
Canvas placeholder(int w, int h) {
  Canvas c(w, h);
  // r leaves a one-pixel margin; for 32x16, r = 7, so the diamond spans x 9..23 and y 1..15.
  float cx = w / 2.0f, cy = h / 2.0f, r = std::min(w, h) / 2.0f - 1;
  fillPolygon(c, {{cx, cy - r}, {cx + r, cy}, {cx, cy + r}, {cx - r, cy}}, solid(rgb8(90, 96, 110)));
  return c;
}

}  // namespace

std::string makeAssets(const std::string& outDir) {
  namespace fs = std::filesystem;
  const fs::path root(outDir);
  std::error_code ec;
  for (const char* folder : assetFolders()) {
    fs::create_directories(root / folder, ec);
    // create_directories does not report an error for folders that already exist, so rerunning
    // into the same outDir works.
    if (ec) return "cannot create " + (root / folder).string() + ": " + ec.message();
  }

  PictureBook book;
  paintShipAndWeapons(book);
  paintUnitsAndExplosions(book);
  paintBosses(book);
  paintBullets(book);
  paintBackdrops(book);
  paintScreens(book);

  for (const PictureSize& size : pictureCatalog()) {
    const Picture* picture = book.find(size.path);
    // A picture painted at any other size is treated as an error rather than being rescaled.
    if (picture && (picture->width != size.width || picture->height != size.height))
      return std::string("painted size differs from the catalogue: ") + size.path;
    const bool written = picture ? writeFile((root / size.path).string(), picture->bmp)
                                 : writeFile((root / size.path).string(),
                                             encodeBmp(size.width, size.height,
                                                       placeholder(size.width, size.height).toRgb8(EdgeMode::Hard)));
    if (!written) return std::string("cannot write ") + size.path;
  }

  const struct {
    const char* path;
    Bytes (*make)();
  } kAudio[] = {{"SOUND/SHOT.WAV", makeShotSound},
                {"SOUND/BOM.WAV", makeExplosionSound},
                {"MIDI/QTMU1.MID", makeStageTheme},
                {"MIDI/QTMU8.MID", makeEndingTheme}};
  // Each sound or song is built by its maker only at the moment it is written.
  for (const auto& a : kAudio)
    if (!writeFile((root / a.path).string(), a.make())) return std::string("cannot write ") + a.path;
  // An empty string tells the caller everything was written.
  return {};
}
