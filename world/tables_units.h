// The formation units and the coin each one drops.
#pragma once
#include <cstdint>

struct FormationUnitRecord {
  int32_t explosionLoops;  // completed 10-frame loops of the explosion (0, 1)
  int32_t explosionFrame;  // 0..9
  int32_t thrusterFrame;   // 0..19
  int32_t explosionType;   // 0..3
  float x, y;              // top-left reference point
  float vx, vy;            // px/s, use depends on the pattern
  float phase;             // pattern clock
  float angle;             // radians, circling patterns
  float circlingSpeed;     // px/s, circling patterns
  int32_t active;          // 1 from spawn until parked
  int32_t hit;             // 1 starts the explosion
};

struct UnitItemRecord {
  float x, y;          // top-left of the 30x30 coin
  float fallSpeed;     // px/s
  int32_t falling;     // 1 from the drop until parked
  int32_t taken;       // 1 starts the pick-up flash
  int32_t flashLoops;  // completed 10-frame loops of the flash (0, 1)
  int32_t flashFrame;  // 0..9
};

constexpr int32_t FormationUnitCount = 21;

extern FormationUnitRecord FormationUnit[FormationUnitCount];
extern UnitItemRecord UnitItem[FormationUnitCount];  // item i belongs to unit i
