// Aimed fans: streams of five bullets from a muzzle on the boss toward the ship.
// Pools sharing a muzzle differ only by a fixed turn off the aim line, so
// together they open into a fan of streams.
#pragma once
#include <cstdint>

#include "patterns/pool_core.h"
#include "world/tables_bosses.h"

constexpr int32_t FanRecordCount = 5;  // record k is the k-th slowest of the stream

// One fan pool's constants.
struct FanRow {
  int32_t pool;
  const BossRecord* boss;
  float centre, muzzle;  // start x = (boss x + centre) + muzzle, y = boss y + 100
  float aim;             // aim point = the ship's top-left + (aim, aim)
  float offset;          // turn off the aim line, radians; + is clockwise on screen
  float straightDown;    // the angle when dx is 0: pi/2 + offset, one stored constant
  const float* speeds;   // px/s of records 0..4
  const PoolPicture* picture;
};

constexpr int32_t FanPoolCount = 20;
extern const FanRow FanRows[FanPoolCount];

// Arms the idle records of the pool: the whole stream from the muzzle along
// one angle, or nothing while the stream is still flying.
void SpawnAimedFan(int32_t pool);
void MoveFanPool(int32_t pool);
void DrawFanPool(int32_t pool);

void SpawnStage1Fan03();
void SpawnStage1Fan04();
void SpawnStage1Fan05();
void SpawnStage1Fan06();
void SpawnStage1Fan07();
void SpawnStage1Fan08();
void SpawnStage1Fan02();
void SpawnStage1Fan10();
void SpawnStage2Fan04();
void SpawnStage2Fan05();
void SpawnStage2Fan06();
void SpawnStage2Fan07();
void SpawnStage2Fan08();
void SpawnStage2Fan09();
void SpawnStage2Fan10();
void SpawnStage2Fan11();
void SpawnStage2Fan12();
void SpawnStage2Fan01();
void SpawnStage2Fan02();
void SpawnStage2Fan03();
