// Every enemy bullet pool: its record type and size, and where its records
// live. The pools of one record type share one arena; a pool is the span
// [first, first + count) of it. Ids run in the stages' pool-pass order.
#pragma once
#include <array>
#include <cstdint>

#include "patterns/bullet_records.h"

enum : int32_t {
  // Stage 1, in pass order.
  PoolStage1Fan03, PoolStage1Fan04, PoolStage1Fan05, PoolStage1Fan06, PoolStage1Fan07,
  PoolStage1Fan08, PoolStage1Fan02, PoolStage1Fan10, PoolStage1Spread03, PoolStage1Spread04,
  PoolStage1Spread01, PoolStage1Group04, PoolStage1Group05, PoolStage1Group03, PoolStage1Group02,
  PoolStage1Group06, PoolStage1Group07, PoolStage1Group01, PoolStage1Spread02, PoolStage1Sweep01,
  PoolStage1Sweep02, PoolStage1Sweep03, PoolStage1Sweep04, PoolStage1Sweep05, PoolStage1Sweep06,
  // Stage 2, in pass order.
  PoolStage2Fan04, PoolStage2Fan05, PoolStage2Fan06, PoolStage2Fan07, PoolStage2Fan08,
  PoolStage2Fan09, PoolStage2Fan10, PoolStage2Fan11, PoolStage2Fan12, PoolStage2Fan01,
  PoolStage2Fan02, PoolStage2Fan03, PoolStage2Ring01, PoolStage2Ring02, PoolStage2Group06,
  PoolStage2Group07, PoolStage2Group08, PoolStage2Group09, PoolStage2Group04, PoolStage2Group05,
  PoolStage2Group01, PoolStage2Group03, PoolStage2Group02, PoolStage2Pellet01, PoolStage2Pellet02,
  PoolStage2Pellet03, PoolStage2Pellet04, PoolStage2Pellet05, PoolStage2Pellet06, PoolStage2Pellet07,
  PoolStage2Pellet08, PoolStage2Pellet09, PoolStage2Spread04, PoolStage2Spread05, PoolStage2Spread06,
  PoolStage2Spread07, PoolStage2Spread01, PoolStage2Spread02, PoolStage2Spread03, PoolStage2Curl01,
  PoolStage2Curl02,
  // The formation units' own bullets, reset with the player's tables.
  PoolUnitBullet, PoolUnitVolley,
  PoolCount
};

enum : int32_t {
  Stage1PoolFirst = PoolStage1Fan03,
  Stage1PoolEnd = PoolStage2Fan04,  // one past the last stage-1 pool
  Stage2PoolFirst = PoolStage2Fan04,
  Stage2PoolEnd = PoolUnitBullet,
};

enum : int32_t {
  KindFan, KindGroup, KindSpread, KindRing, KindSweep, KindCurl, KindPellet,
  KindUnitBullet, KindUnitVolley
};

enum : int32_t { RecordAngle, RecordFalling, RecordCurl };

struct PoolInfo {
  const char* name;      // the pool's name in the attack timetables
  int32_t kind;          // KindFan ...
  int32_t count;         // records
  int32_t recordType;    // RecordAngle / RecordFalling / RecordCurl, from the kind
  int32_t frameModulus;  // a reset draws frame = rand() % this; 0: the record has no frame
  int32_t first;         // index of record 0 in its type's arena
};

namespace pool_detail {

struct PoolRow {
  const char* name;
  int32_t kind;
  int32_t count;
};

// name, kind, records; one row per pool id.
inline constexpr PoolRow Rows[PoolCount] = {
    {"Stage1Fan03", KindFan, 5},       {"Stage1Fan04", KindFan, 5},
    {"Stage1Fan05", KindFan, 5},       {"Stage1Fan06", KindFan, 5},
    {"Stage1Fan07", KindFan, 5},       {"Stage1Fan08", KindFan, 5},
    {"Stage1Fan02", KindFan, 5},       {"Stage1Fan10", KindFan, 5},
    {"Stage1Spread03", KindSpread, 25}, {"Stage1Spread04", KindSpread, 25},
    {"Stage1Spread01", KindSpread, 28}, {"Stage1Group04", KindGroup, 20},
    {"Stage1Group05", KindGroup, 20},  {"Stage1Group03", KindGroup, 20},
    {"Stage1Group02", KindGroup, 20},  {"Stage1Group06", KindGroup, 30},
    {"Stage1Group07", KindGroup, 30},  {"Stage1Group01", KindGroup, 35},
    {"Stage1Spread02", KindSpread, 35}, {"Stage1Sweep01", KindSweep, 35},
    {"Stage1Sweep02", KindSweep, 35},  {"Stage1Sweep03", KindSweep, 35},
    {"Stage1Sweep04", KindSweep, 35},  {"Stage1Sweep05", KindSweep, 35},
    {"Stage1Sweep06", KindSweep, 35},

    {"Stage2Fan04", KindFan, 5},       {"Stage2Fan05", KindFan, 5},
    {"Stage2Fan06", KindFan, 5},       {"Stage2Fan07", KindFan, 5},
    {"Stage2Fan08", KindFan, 5},       {"Stage2Fan09", KindFan, 5},
    {"Stage2Fan10", KindFan, 5},       {"Stage2Fan11", KindFan, 5},
    {"Stage2Fan12", KindFan, 5},       {"Stage2Fan01", KindFan, 5},
    {"Stage2Fan02", KindFan, 5},       {"Stage2Fan03", KindFan, 5},
    {"Stage2Ring01", KindRing, 72},    {"Stage2Ring02", KindRing, 72},
    {"Stage2Group06", KindGroup, 50},  {"Stage2Group07", KindGroup, 50},
    {"Stage2Group08", KindGroup, 50},  {"Stage2Group09", KindGroup, 50},
    {"Stage2Group04", KindGroup, 50},  {"Stage2Group05", KindGroup, 50},
    {"Stage2Group01", KindGroup, 50},  {"Stage2Group03", KindGroup, 20},
    {"Stage2Group02", KindGroup, 20},  {"Stage2Pellet01", KindPellet, 2},
    {"Stage2Pellet02", KindPellet, 2}, {"Stage2Pellet03", KindPellet, 2},
    {"Stage2Pellet04", KindPellet, 3}, {"Stage2Pellet05", KindPellet, 3},
    {"Stage2Pellet06", KindPellet, 3}, {"Stage2Pellet07", KindPellet, 3},
    {"Stage2Pellet08", KindPellet, 3}, {"Stage2Pellet09", KindPellet, 4},
    {"Stage2Spread04", KindSpread, 15}, {"Stage2Spread05", KindSpread, 15},
    {"Stage2Spread06", KindSpread, 35}, {"Stage2Spread07", KindSpread, 35},
    {"Stage2Spread01", KindSpread, 55}, {"Stage2Spread02", KindSpread, 55},
    {"Stage2Spread03", KindSpread, 55}, {"Stage2Curl01", KindCurl, 7},
    {"Stage2Curl02", KindCurl, 7},

    {"UnitBullet", KindUnitBullet, 21},  // one per unit slot
    {"UnitVolley", KindUnitVolley, 105}, // five per unit slot
};

constexpr int32_t RecordTypeOf(int32_t kind) {
  return kind == KindGroup || kind == KindPellet ? RecordFalling
         : kind == KindCurl                      ? RecordCurl
                                                 : RecordAngle;
}

// Spread and sweep sheets start within their first seven frames; curls have no frame.
constexpr int32_t FrameModulusOf(int32_t kind) {
  return kind == KindSpread || kind == KindSweep ? 7 : kind == KindCurl ? 0 : 10;
}

constexpr std::array<PoolInfo, PoolCount> BuildPoolTable() {
  std::array<PoolInfo, PoolCount> table{};
  int32_t next[3] = {0, 0, 0};
  for (int32_t i = 0; i < PoolCount; i++) {
    const int32_t type = RecordTypeOf(Rows[i].kind);
    table[i] = PoolInfo{Rows[i].name, Rows[i].kind, Rows[i].count, type,
                        FrameModulusOf(Rows[i].kind), next[type]};
    next[type] += Rows[i].count;
  }
  return table;
}

constexpr int32_t RecordsOfType(int32_t type) {
  int32_t n = 0;
  for (const PoolRow& row : Rows) {
    if (RecordTypeOf(row.kind) == type) n += row.count;
  }
  return n;
}

}  // namespace pool_detail

inline constexpr std::array<PoolInfo, PoolCount> PoolTable = pool_detail::BuildPoolTable();

constexpr int32_t AngleRecordCount = pool_detail::RecordsOfType(RecordAngle);
constexpr int32_t FallingRecordCount = pool_detail::RecordsOfType(RecordFalling);
constexpr int32_t CurlRecordCount = pool_detail::RecordsOfType(RecordCurl);
static_assert(AngleRecordCount == 363 + 469 + 126, "angle records of stage 1, stage 2, units");
static_assert(FallingRecordCount == 590, "group and pellet records");
static_assert(CurlRecordCount == 14, "two curl waves of seven");

extern AngleBullet AngleRecords[AngleRecordCount];
extern FallingBullet FallingRecords[FallingRecordCount];
extern CurlBullet CurlRecords[CurlRecordCount];

// One counter per sweep pool, in the order Stage1Sweep01..06.
constexpr int32_t SweepPoolCount = 6;
extern int32_t SweepStepCounters[SweepPoolCount];

// Record 0 of a pool; valid only for a pool of that record type.
inline AngleBullet* AnglePool(int32_t pool) { return &AngleRecords[PoolTable[pool].first]; }
inline FallingBullet* FallingPool(int32_t pool) { return &FallingRecords[PoolTable[pool].first]; }
inline CurlBullet* CurlPool(int32_t pool) { return &CurlRecords[PoolTable[pool].first]; }

// Every record of the pool idle at the park position, frame drawn at random.
void ResetPool(int32_t pool);
// The 66 boss pools, in id order.
void ResetStagePools();
// UnitBullet, then UnitVolley.
void ResetUnitPools();
// Every record and sweep counter zero, as at program start (for runs of the
// game one after another in one process).
void ClearPoolRecords();

// Active records of every enemy pool, boss and unit pools alike.
int32_t CountActiveEnemyBullets();
