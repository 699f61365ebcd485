// Pellet sprays of the stage-2 boss: small animated pellets dropped from nine
// points of its body, drifting apart as they fall.
#pragma once
#include <cstdint>

#include "patterns/falling.h"

// X(name) for each pellet pool.
#define PELLET_POOLS(X) \
  X(Stage2Pellet01) \
  X(Stage2Pellet02) \
  X(Stage2Pellet03) \
  X(Stage2Pellet04) \
  X(Stage2Pellet05) \
  X(Stage2Pellet06) \
  X(Stage2Pellet07) \
  X(Stage2Pellet08) \
  X(Stage2Pellet09)

constexpr int32_t PelletPoolCount = 9;

// The spray's centre point on the stage-2 boss; the pools' points lie around it.
constexpr float PelletSprayX = 242.0f;
constexpr float PelletSprayY = 200.0f;

struct PelletRow {
  int32_t pool;           // PoolStage2Pellet01 ...
  float dx, dy;           // start point from (boss x + 242, boss y + 200)
  FallingMotion motion;   // group size = the pool's records; drift = step per turn
};

extern const PelletRow PelletRows[PelletPoolCount];
extern const PoolPicture PelletPicture;

// The row of a pellet pool; null for any other pool.
const PelletRow* PelletRowOf(int32_t pool);

void MovePelletPool(int32_t pool);
void DrawPelletPool(int32_t pool);

// Spawn<Pool>: arms every idle record of the pool at the pool's point.
#define DECLARE_PELLET_SPAWNER(name) void Spawn##name();
PELLET_POOLS(DECLARE_PELLET_SPAWNER)
#undef DECLARE_PELLET_SPAWNER
