// The falling mover shared by the group formations and the pellet sprays:
// straight down at the pool's fall speed, each record sliding sideways at the
// drift of its place in its group, retired below the bottom edge.
#pragma once
#include <cstdint>

#include "patterns/bullet_records.h"
#include "patterns/pool_core.h"

constexpr int32_t MaxFallingGroup = 7;  // the seven-bullet stacks

enum : int32_t {
  DriftOncePerFrame,  // groups: the whole pool drifts once, before anything falls
  DriftEveryTurn,     // pellets: the whole pool drifts again at every record's turn
};

struct FallingMotion {
  float fall;                      // px/s downwards
  int32_t groupSize;               // the drifts repeat every groupSize records
  float drift[MaxFallingGroup];    // px/s by place in group, + right; 0 falls straight
  int32_t driftMode;               // DriftOncePerFrame / DriftEveryTurn
  HitBox box;
};

// One frame: drift, fall, retire below ScreenHeight, hit-test what is still active.
void MoveFallingPool(FallingBullet* records, int32_t count, const FallingMotion& motion);
