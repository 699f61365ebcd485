// The power-up item, the power flags and the beam it switches on.
#pragma once
#include <cstdint>

struct PowerUpRecord {
  float x, y;         // top-left of the 60x60 picture
  float fallSpeed;    // px/s
  int32_t active;
  int32_t collected;  // set by the pick-up; powers the ship on the next update
};

struct BeamSegmentRecord {
  int32_t x, y;    // top-left of the picture drawn for this record
  int32_t follow;  // 1: the record moves with the ship
};

constexpr int32_t BeamSegmentCount = 32;  // left column 0..15, right column 16..31

extern PowerUpRecord PowerUpItem;
extern int32_t PoweredShotsFlag;  // always equal to FastShotsFlag
extern int32_t FastShotsFlag;
extern BeamSegmentRecord BeamSegments[BeamSegmentCount];
extern int32_t BeamCycle;  // 0..80
