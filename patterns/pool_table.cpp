/*
 * Holds the three record arenas and the sweep counters, and resets pools by parking every record.
 * Angle and falling records also get a random start frame. Also clears all arenas for a new run
 * and counts active records across them.
 */
#include "patterns/pool_table.h"

#include "engine/game_rand.h"
#include "patterns/pool_core.h"
#include "world/tables_park.h"

AngleBullet AngleRecords[AngleRecordCount];
FallingBullet FallingRecords[FallingRecordCount];
CurlBullet CurlRecords[CurlRecordCount];
int32_t SweepStepCounters[SweepPoolCount];

// One rand() per record, drawn before the record is written.
static int32_t ResetFrame(const PoolInfo& pool) {
  // A modulus of 7 gives frames 0 to 6 and 10 gives 0 to 9. A modulus of 0 returns 0 without
  // calling GameRand.
  return pool.frameModulus > 0 ? GameRand() % pool.frameModulus : 0;
}


void ResetPool(int32_t pool) {
  const PoolInfo& info = PoolTable[pool];
  for (int32_t i = 0; i < info.count; i++) {
    switch (info.recordType) {
      case RecordAngle: {
        int32_t frame = ResetFrame(info);
        ParkRecord(AnglePool(pool)[i]);
        // Assigned after parking, so the drawn frame is the one kept.
        AnglePool(pool)[i].frame = frame;
        break;
      }
      case RecordFalling: {
        int32_t frame = ResetFrame(info);
        ParkRecord(FallingPool(pool)[i]);
        FallingPool(pool)[i].frame = frame;
        break;
      }
      case RecordCurl:
        // GameRand is not called here, so curl pools use none of the random sequence.
        ParkRecord(CurlPool(pool)[i]);  // curls have no animation frame to draw
        break;
    }
  }
}

void ResetStagePools() {
  // Ids 0 to 65: every boss pool, but neither unit pool.
  for (int32_t pool = Stage1PoolFirst; pool < Stage2PoolEnd; pool++) ResetPool(pool);
}

void ResetUnitPools() {
  ResetPool(PoolUnitBullet);
  ResetPool(PoolUnitVolley);
}

void ClearPoolRecords() {
  for (AngleBullet& r : AngleRecords) r = AngleBullet{};
  for (FallingBullet& r : FallingRecords) r = FallingBullet{};
  for (CurlBullet& r : CurlRecords) r = CurlBullet{};
  // From zero, a sweep's counter next reads 1, as after a reset.
  for (int32_t& counter : SweepStepCounters) counter = 0;
}

int32_t CountActiveEnemyBullets() {
  int32_t n = 0;
  for (const AngleBullet& r : AngleRecords) n += r.active != 0;
  for (const FallingBullet& r : FallingRecords) n += r.active != 0;
  for (const CurlBullet& r : CurlRecords) n += r.active != 0;
  return n;
}
