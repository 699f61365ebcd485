#include "patterns/pool_table.h"

#include "engine/game_rand.h"
#include "game/tables_park.h"

AngleBullet AngleRecords[AngleRecordCount];
FallingBullet FallingRecords[FallingRecordCount];
CurlBullet CurlRecords[CurlRecordCount];
int32_t SweepStepCounters[SweepPoolCount];

// One rand() per record, drawn before the record is written.
static int32_t ResetFrame(const PoolInfo& pool) {
  return pool.frameModulus > 0 ? GameRand() % pool.frameModulus : 0;
}

void ResetPool(int32_t pool) {
  const PoolInfo& info = PoolTable[pool];
  for (int32_t i = 0; i < info.count; i++) {
    switch (info.recordType) {
      case RecordAngle: {
        AngleBullet& r = AnglePool(pool)[i];
        r = AngleBullet{};
        r.frame = ResetFrame(info);
        r.x = ParkX;
        r.y = ParkY;
        break;
      }
      case RecordFalling: {
        FallingBullet& r = FallingPool(pool)[i];
        r = FallingBullet{};
        r.frame = ResetFrame(info);
        r.x = ParkX;
        r.y = ParkY;
        break;
      }
      case RecordCurl: {
        CurlBullet& r = CurlPool(pool)[i];
        r = CurlBullet{};
        r.x = ParkX;
        r.y = ParkY;
        break;
      }
    }
  }
}

void ResetStagePools() {
  for (int32_t pool = Stage1PoolFirst; pool < Stage2PoolEnd; pool++) ResetPool(pool);
}

void ResetUnitPools() {
  ResetPool(PoolUnitBullet);
  ResetPool(PoolUnitVolley);
}
