// Aimed spreads and rings fired on the boss's fire schedules, and the mover and
// drawer of every angle pool whose records leave the screen one by one (the
// radial sweeps use them too).
#pragma once
#include <cstdint>

#include "patterns/pool_core.h"
#include "world/tables_bosses.h"

// What a bullet's size decides: how far past the top or left edge it flies
// before it is parked, and its hit box.
struct BulletSize {
  float margin;
  HitBox box;
};
extern const BulletSize Bullet20;  // the 20-pixel pictures
extern const BulletSize Bullet40;  // the 40-pixel pictures
extern const PoolPicture Val20241Sheet;  // 24 frames of 20x20

// One frame of every flying record: along its angle (sign +1) or against it
// (-1); a record past a screen edge is parked, the others are tested against
// the ship.
void MoveParkingAnglePool(int32_t pool, const BulletSize& size, float sign);
// Every record, flying or parked, in index order.
void DrawAnglePool(int32_t pool, const PoolPicture& picture);

constexpr int32_t VolleyGroupMax = 6;

// One spread or ring pool's constants. Group g holds records g*n .. g*n+n-1
// and fires when the pool's count reaches its threshold.
struct SpreadRow {
  int32_t pool;
  const BossRecord* boss;
  int32_t groupSize, groupCount;
  int32_t period;                      // schedule calls per cycle
  int32_t thresholds[VolleyGroupMax];  // count at which group g fires; never 0
  float centre, muzzle;                // muzzle x = (boss x + centre) + muzzle
  float muzzleY;                       // muzzle y = boss y + muzzleY
  float aim;                           // aim point = the ship's top-left + (aim, aim)
  double termStep;                     // radians between neighbours of a volley
  int32_t spanDegrees;                 // the first record's turn back from the aim line
  float speed;                         // px/s
  const PoolPicture* picture;
  const BulletSize* size;
};

constexpr int32_t SpreadPoolCount = 13;  // eleven spreads, two rings
extern const SpreadRow SpreadRows[SpreadPoolCount];

// Advances every record's timer and arms the groups whose count has come.
void RunSpreadSchedule(int32_t pool);
// Arms record i of a spread (group base b) or of a ring, if it is idle.
void ArmAimedSpread(int32_t pool, int32_t i, int32_t b);
void ArmAimedRing(int32_t pool, int32_t i);

void MoveSpreadPool(int32_t pool);
void DrawSpreadPool(int32_t pool);

void FireStage1Spread03();
void FireStage1Spread04();
void FireStage1Spread01();
void FireStage1Spread02();
void FireStage2Ring01();
void FireStage2Ring02();
void FireStage2Spread04();
void FireStage2Spread05();
void FireStage2Spread06();
void FireStage2Spread07();
void FireStage2Spread01();
void FireStage2Spread02();
void FireStage2Spread03();

void ArmStage1Spread01(int32_t i, int32_t b);
void ArmStage1Spread02(int32_t i, int32_t b);
void ArmStage1Spread03(int32_t i, int32_t b);
void ArmStage1Spread04(int32_t i, int32_t b);
void ArmStage2Spread01(int32_t i, int32_t b);
void ArmStage2Spread02(int32_t i, int32_t b);
void ArmStage2Spread03(int32_t i, int32_t b);
void ArmStage2Spread04(int32_t i, int32_t b);
void ArmStage2Spread05(int32_t i, int32_t b);
void ArmStage2Spread06(int32_t i, int32_t b);
void ArmStage2Spread07(int32_t i, int32_t b);
void ArmStage2Ring01(int32_t i);
void ArmStage2Ring02(int32_t i);
