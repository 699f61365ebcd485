#include "patterns/sweeps.h"

#include "patterns/pool_table.h"
#include "patterns/spreads.h"
#include "world/tables_bosses.h"

namespace {

constexpr double StepRadians = 0.17453292519943295;  // 10 degrees
constexpr int32_t StepInterval = 10;                 // schedule calls between two steps
constexpr int32_t CounterEnd = 360;                  // the counter wraps on reaching this...
constexpr int32_t CounterRestart = 10;               // ...to here, which is step 0 again
constexpr float Speed = 110.0f;

}  // namespace

// Pairs fire the same step in the same frame and mirror about the boss's
// x + 210: 01/02 from one muzzle, 03/04 and 05/06 from muzzles 90 to each side.
const SweepRow SweepRows[SweepRowCount] = {
    // pool           counter  centre  muzzle  y       sign
    {PoolStage1Sweep01, 0,     210.0f, 0.0f,   130.0f, -1.0f},
    {PoolStage1Sweep02, 1,     210.0f, 0.0f,   130.0f, 1.0f},
    {PoolStage1Sweep03, 2,     210.0f, -90.0f, 130.0f, -1.0f},
    {PoolStage1Sweep04, 3,     210.0f, 90.0f,  130.0f, 1.0f},
    {PoolStage1Sweep05, 4,     210.0f, -90.0f, 130.0f, 1.0f},
    {PoolStage1Sweep06, 5,     210.0f, 90.0f,  130.0f, -1.0f},
};

void ArmRadialSweep(int32_t pool, int32_t record, int32_t step) {
  const SweepRow* row = FindPoolRow(SweepRows, pool);
  if (row == nullptr || record < 0 || record >= PoolTable[pool].count) return;
  AngleBullet& r = AnglePool(pool)[record];
  if (r.active != 0) return;  // still flying from the last cycle: this step is left out
  r.active = 1;
  r.speed = Speed;
  r.x = (Stage1Boss.x + row->centre) + row->muzzle;
  r.y = Stage1Boss.y + row->muzzleY;
  r.angle = static_cast<float>(step * (row->sign * StepRadians));
}

// One counter per pool rather than a timer per record: it runs 1..359 after a
// reset, then 10..359, and a step is due at every multiple of ten up to 350.
void RunSweepSchedule(int32_t pool) {
  const SweepRow* row = FindPoolRow(SweepRows, pool);
  if (row == nullptr) return;
  int32_t& counter = SweepStepCounters[row->counter];
  counter = counter >= CounterEnd - 1 ? CounterRestart : counter + 1;
  if (counter % StepInterval != 0) return;
  const int32_t k = counter / StepInterval - 1;
  if (k >= 0 && k < SweepStepCount) ArmRadialSweep(pool, k, k);
}

void MoveSweepPool(int32_t pool) {
  const SweepRow* row = FindPoolRow(SweepRows, pool);
  if (row != nullptr) MoveParkingAnglePool(pool, Bullet20, row->sign);
}

void DrawSweepPool(int32_t pool) {
  if (FindPoolRow(SweepRows, pool) != nullptr) DrawAnglePool(pool, Val20241Sheet);
}

void FireStage1Sweep01() { RunSweepSchedule(PoolStage1Sweep01); }
void FireStage1Sweep02() { RunSweepSchedule(PoolStage1Sweep02); }
void FireStage1Sweep03() { RunSweepSchedule(PoolStage1Sweep03); }
void FireStage1Sweep04() { RunSweepSchedule(PoolStage1Sweep04); }
void FireStage1Sweep05() { RunSweepSchedule(PoolStage1Sweep05); }
void FireStage1Sweep06() { RunSweepSchedule(PoolStage1Sweep06); }

void ArmStage1Sweep01(int32_t record, int32_t step) { ArmRadialSweep(PoolStage1Sweep01, record, step); }
void ArmStage1Sweep02(int32_t record, int32_t step) { ArmRadialSweep(PoolStage1Sweep02, record, step); }
void ArmStage1Sweep03(int32_t record, int32_t step) { ArmRadialSweep(PoolStage1Sweep03, record, step); }
void ArmStage1Sweep04(int32_t record, int32_t step) { ArmRadialSweep(PoolStage1Sweep04, record, step); }
void ArmStage1Sweep05(int32_t record, int32_t step) { ArmRadialSweep(PoolStage1Sweep05, record, step); }
void ArmStage1Sweep06(int32_t record, int32_t step) { ArmRadialSweep(PoolStage1Sweep06, record, step); }
