// Curl waves of the stage-2 boss: two mirrored waves of seven that leave at a
// slant, curl for a while and drift apart, each record at its own speed and pull.
#pragma once
#include <cstdint>

#include "patterns/pool_core.h"

constexpr int32_t CurlWaveSize = 7;
constexpr int32_t CurlPoolCount = 2;

// The same in both waves, by record: the first is the slowest.
struct CurlMember {
  float speed;  // px/s
  float pull;   // px/s, felt from the second frame of flight
};
extern const CurlMember CurlMembers[CurlWaveSize];

struct CurlRow {
  int32_t pool;             // PoolStage2Curl01 ...
  float startX, startY;     // from the stage-2 boss
  float startAngle;         // radians
  float turn;               // added to the angle once per frame while turning
  float heading;            // +1 flies along the angle, -1 against it
  float pullXSign;          // +1 the x pull is added to x, -1 subtracted
  PoolPicture picture;      // records 0..5
  PoolPicture lastPicture;  // record 6
};
extern const CurlRow CurlRows[CurlPoolCount];

// The row of a curl pool; null for any other pool.
const CurlRow* CurlRowOf(int32_t pool);

void MoveCurlPool(int32_t pool);
void DrawCurlPool(int32_t pool);

// Arm every idle record of the wave at the wave's start point.
void SpawnStage2Curl01();
void SpawnStage2Curl02();
