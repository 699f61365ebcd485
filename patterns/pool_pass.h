// The pool pass: every boss pool's mover, then its drawer, in the stage's fixed
// order (the pool ids run in that order). Each pool keeps the names the
// timetables and tests use: Move<Pool> and Draw<Pool>.
#pragma once
#include <cstdint>

// X(name) for each of the 66 boss pools, in pass order.
#define BOSS_POOLS(X) \
  X(Stage1Fan03) \
  X(Stage1Fan04) \
  X(Stage1Fan05) \
  X(Stage1Fan06) \
  X(Stage1Fan07) \
  X(Stage1Fan08) \
  X(Stage1Fan02) \
  X(Stage1Fan10) \
  X(Stage1Spread03) \
  X(Stage1Spread04) \
  X(Stage1Spread01) \
  X(Stage1Group04) \
  X(Stage1Group05) \
  X(Stage1Group03) \
  X(Stage1Group02) \
  X(Stage1Group06) \
  X(Stage1Group07) \
  X(Stage1Group01) \
  X(Stage1Spread02) \
  X(Stage1Sweep01) \
  X(Stage1Sweep02) \
  X(Stage1Sweep03) \
  X(Stage1Sweep04) \
  X(Stage1Sweep05) \
  X(Stage1Sweep06) \
  X(Stage2Fan04) \
  X(Stage2Fan05) \
  X(Stage2Fan06) \
  X(Stage2Fan07) \
  X(Stage2Fan08) \
  X(Stage2Fan09) \
  X(Stage2Fan10) \
  X(Stage2Fan11) \
  X(Stage2Fan12) \
  X(Stage2Fan01) \
  X(Stage2Fan02) \
  X(Stage2Fan03) \
  X(Stage2Ring01) \
  X(Stage2Ring02) \
  X(Stage2Group06) \
  X(Stage2Group07) \
  X(Stage2Group08) \
  X(Stage2Group09) \
  X(Stage2Group04) \
  X(Stage2Group05) \
  X(Stage2Group01) \
  X(Stage2Group03) \
  X(Stage2Group02) \
  X(Stage2Pellet01) \
  X(Stage2Pellet02) \
  X(Stage2Pellet03) \
  X(Stage2Pellet04) \
  X(Stage2Pellet05) \
  X(Stage2Pellet06) \
  X(Stage2Pellet07) \
  X(Stage2Pellet08) \
  X(Stage2Pellet09) \
  X(Stage2Spread04) \
  X(Stage2Spread05) \
  X(Stage2Spread06) \
  X(Stage2Spread07) \
  X(Stage2Spread01) \
  X(Stage2Spread02) \
  X(Stage2Spread03) \
  X(Stage2Curl01) \
  X(Stage2Curl02)

#define DECLARE_POOL_MOVER_DRAWER(name) \
  void Move##name();                     \
  void Draw##name();
BOSS_POOLS(DECLARE_POOL_MOVER_DRAWER)
#undef DECLARE_POOL_MOVER_DRAWER

// One pool's mover or drawer, by pool id.
void MovePool(int32_t pool);
void DrawPool(int32_t pool);

void RunStage1PoolPass();
void RunStage2PoolPass();
