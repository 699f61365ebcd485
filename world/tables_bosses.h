// The two bosses, their fly-by pictures and their explosion bursts.
#pragma once
#include <cstdint>

struct BossRecord {
  float x, y;             // top-left of the boss picture
  float scriptClock;      // +10 per second while the script runs
  float energy;           // the defeat runs while it is <= 0
  float defeatClock;      // +10 per second while the defeat runs
  int32_t flameFrame;     // 0..9
  int32_t AttackCounter;  // frame counter of the attack timetable
};

struct BossFlyBy {
  float x, y;
  float riseSpeed;  // px/s
};

struct BurstRecord {
  int32_t frame;
  float x, y;
};

constexpr float Stage1BossEnergy = 1020.0f;
constexpr float Stage2BossEnergy = 1000.0f;

constexpr int32_t BossBurstCount = 8;          // shared by both bosses' bands and the stage-1 defeat
constexpr int32_t Stage1SmallBurstCount = 6;
constexpr int32_t Stage2DefeatBurstCount = 8;
constexpr int32_t Stage2SmallBurstCount = 6;

extern BossRecord Stage1Boss;
extern BossRecord Stage2Boss;
extern BossFlyBy Stage1FlyBy;
extern BossFlyBy Stage2FlyBy;
extern BurstRecord BossBursts[BossBurstCount];
extern BurstRecord Stage1SmallBursts[Stage1SmallBurstCount];
extern BurstRecord Stage2DefeatBursts[Stage2DefeatBurstCount];
extern BurstRecord Stage2SmallBursts[Stage2SmallBurstCount];
