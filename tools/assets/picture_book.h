#pragma once
#include <map>
#include <string>

#include "tools/assets/bmp_writer.h"
#include "tools/assets/canvas.h"

// A finished picture, already encoded as a bitmap file.
struct Picture {
  int width = 0, height = 0;
  Bytes bmp;
};

// The pictures painted so far, by file path; canvases are encoded as they come in to keep memory low.
class PictureBook {
 public:
  void add(const std::string& path, const Canvas& canvas, EdgeMode edges = EdgeMode::Dither) {
    pictures_.insert_or_assign(path, Picture{canvas.width(), canvas.height(),
                                             encodeBmp(canvas.width(), canvas.height(), canvas.toRgb8(edges))});
  }
  const Picture* find(const std::string& path) const {
    auto it = pictures_.find(path);
    return it == pictures_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, Picture> pictures_;
};

// One function per family of art; each adds its pictures to the book.
void paintShipAndWeapons(PictureBook& book);
void paintUnitsAndExplosions(PictureBook& book);
void paintBosses(PictureBook& book);
void paintBullets(PictureBook& book);
void paintBackdrops(PictureBook& book);
void paintScreens(PictureBook& book);
