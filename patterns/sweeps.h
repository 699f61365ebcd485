// Radial sweeps: rotating streams of the stage-1 boss, one bullet every ten
// calls, each turned ten degrees further; they run in mirrored pairs.
#pragma once
#include <cstdint>

constexpr int32_t SweepStepCount = 35;  // steps 0..34: 0 to 340 degrees

// One sweep pool's constants. Step k's stored angle is sign x 10k degrees and
// the record flies along it (sign +1) or against it (sign -1), so a
// negative-sign sweep flies at 180 - 10k degrees: the mirror image.
struct SweepRow {
  int32_t pool;
  int32_t counter;       // its entry of SweepStepCounters
  float centre, muzzle;  // muzzle x = (boss x + centre) + muzzle
  float muzzleY;         // muzzle y = boss y + muzzleY
  float sign;
};

constexpr int32_t SweepRowCount = 6;
extern const SweepRow SweepRows[SweepRowCount];

// Advances the pool's step counter and arms the step that is due.
void RunSweepSchedule(int32_t pool);
// Arms the record with the given step's angle, if it is idle.
void ArmRadialSweep(int32_t pool, int32_t record, int32_t step);

void MoveSweepPool(int32_t pool);
void DrawSweepPool(int32_t pool);

void FireStage1Sweep01();
void FireStage1Sweep02();
void FireStage1Sweep03();
void FireStage1Sweep04();
void FireStage1Sweep05();
void FireStage1Sweep06();

void ArmStage1Sweep01(int32_t record, int32_t step);
void ArmStage1Sweep02(int32_t record, int32_t step);
void ArmStage1Sweep03(int32_t record, int32_t step);
void ArmStage1Sweep04(int32_t record, int32_t step);
void ArmStage1Sweep05(int32_t record, int32_t step);
void ArmStage1Sweep06(int32_t record, int32_t step);
