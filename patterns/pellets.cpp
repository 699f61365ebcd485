#include "patterns/pellets.h"

#include "patterns/pool_table.h"
#include "world/tables_bosses.h"

constexpr PoolPicture PelletPicture = {&SprVal1, 0, 0, 16, 16, 16};

namespace {
constexpr HitBox PelletBox = {14.0f, 30.0f, 24.0f, 30.0f};
}

// pool, start point from (242, 200),
// {fall px/s, records, drift step px/s per record, drift mode, hit box}.
// The step is taken once per record's turn, so a pellet's drift over a frame
// is the step times the pool's records: 2 x 15 = 30, 3 x 13 = 39, 4 x 7 = 28,
// 4 x 20 = 80. The points lie symmetric about boss x + 242, the 16-pixel
// pellets about the boss's centre line.
constexpr PelletRow PelletRows[PelletPoolCount] = {
    // Stage2Pellet01: the centre, a pair.
    {PoolStage2Pellet01, 0, 0, {140, 2, {-15, 15}, DriftEveryTurn, PelletBox}},
    // Stage2Pellet02, 03: a pair high on either side.
    {PoolStage2Pellet02, -30, -90, {140, 2, {-15, 15}, DriftEveryTurn, PelletBox}},
    {PoolStage2Pellet03, 30, -90, {140, 2, {-15, 15}, DriftEveryTurn, PelletBox}},
    // Stage2Pellet04: the centre, three with the middle falling straight.
    {PoolStage2Pellet04, 0, 0, {120, 3, {-13, 0, 13}, DriftEveryTurn, PelletBox}},
    // Stage2Pellet05, 06: three on either side, halfway up.
    {PoolStage2Pellet05, -50, -50, {120, 3, {-13, 0, 13}, DriftEveryTurn, PelletBox}},
    {PoolStage2Pellet06, 50, -50, {120, 3, {-13, 0, 13}, DriftEveryTurn, PelletBox}},
    // Stage2Pellet07, 08: three on either side, high and wide.
    {PoolStage2Pellet07, -80, -90, {120, 3, {-13, 0, 13}, DriftEveryTurn, PelletBox}},
    {PoolStage2Pellet08, 80, -90, {120, 3, {-13, 0, 13}, DriftEveryTurn, PelletBox}},
    // Stage2Pellet09: the centre, a slow inner pair and a fast outer pair.
    {PoolStage2Pellet09, 0, 0, {110, 4, {-7, 7, -20, 20}, DriftEveryTurn, PelletBox}},
};

const PelletRow* PelletRowOf(int32_t pool) {
  for (const PelletRow& row : PelletRows) {
    if (row.pool == pool) return &row;
  }
  return nullptr;
}

// Only idle records are armed, at the pool's point; the frame runs on.
static void SpawnPelletSpray(int32_t pool) {
  const PelletRow* row = PelletRowOf(pool);
  if (row == nullptr) return;
  FallingBullet* records = FallingPool(pool);
  for (int32_t r = 0; r < PoolTable[pool].count; r++) {
    FallingBullet& rec = records[r];
    if (rec.active != 0) continue;
    rec.active = 1;
    rec.x = (Stage2Boss.x + PelletSprayX) + row->dx;
    rec.y = (Stage2Boss.y + PelletSprayY) + row->dy;
  }
}

void MovePelletPool(int32_t pool) {
  const PelletRow* row = PelletRowOf(pool);
  if (row != nullptr) MoveFallingPool(FallingPool(pool), PoolTable[pool].count, row->motion);
}

void DrawPelletPool(int32_t pool) {
  if (PelletRowOf(pool) == nullptr) return;
  FallingBullet* records = FallingPool(pool);
  for (int32_t r = 0; r < PoolTable[pool].count; r++) {
    DrawPoolRecord(PelletPicture, records[r].x, records[r].y, records[r].frame);
  }
}

#define DEFINE_PELLET_SPAWNER(name) \
  void Spawn##name() { SpawnPelletSpray(Pool##name); }
PELLET_POOLS(DEFINE_PELLET_SPAWNER)
#undef DEFINE_PELLET_SPAWNER
