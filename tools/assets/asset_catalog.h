#pragma once
#include <vector>

// One picture file the game loads, with the size the generator gives it.
struct PictureSize {
  const char* path;  // relative to the program's folder, exact letter case
  int width;
  int height;
};

const std::vector<PictureSize>& pictureCatalog();  // every picture file once
const std::vector<const char*>& soundFiles();
const std::vector<const char*>& musicFiles();
const std::vector<const char*>& assetFolders();
