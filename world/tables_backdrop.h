// The scrolling backdrop strips, the ground-base picture and the star field.
#pragma once
#include <cstdint>

struct BackdropTile {
  float x, y;  // top-left of the 360x480 tile
};

constexpr int32_t BackdropTileCount = 5000;  // more than a whole game scrolls

struct BackdropStrip {
  BackdropTile tile[BackdropTileCount];  // tile i is the i-th slice from the bottom up
};

// The five drawn strips, in the order of BackdropStrips.
enum : int32_t {
  StripBottom,        // both stages
  StripStage1Middle,
  StripStage1Top,
  StripStage2Middle,
  StripStage2Top,
  StripCount
};

struct BaseBackdropRecord {
  float x, y;  // top-left of the 360x360 ground-base picture
};

struct StarRecord {
  int32_t kind;     // 0..6, which 3-pixel column of the sheet
  float x, y;
  float fallSpeed;  // px/s
};

constexpr int32_t StarCount = 100;

extern BackdropStrip BackdropStrips[StripCount];
extern BaseBackdropRecord BaseBackdrop;
extern StarRecord Star[StarCount];
