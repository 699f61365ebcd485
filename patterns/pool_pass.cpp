/*
 * Each pool id is sent to the mover and drawer of its kind, read from PoolTable, and the
 * BOSS_POOLS list is expanded into named Move/Draw entry points. A stage pass walks that stage's
 * id range in order, moving then drawing one pool before the next.
 */
#include "patterns/pool_pass.h"

#include "patterns/families.h"
#include "patterns/pool_table.h"

void MovePool(int32_t pool) {
  switch (PoolTable[pool].kind) {
    case KindFan: MoveFanPool(pool); break;
    case KindGroup: MoveGroupPool(pool); break;
    // Spread and ring pools share one mover and drawer, since both keep their constants in
    // SpreadRows.
    case KindSpread:
    case KindRing: MoveSpreadPool(pool); break;
    case KindSweep: MoveSweepPool(pool); break;
    case KindCurl: MoveCurlPool(pool); break;
    case KindPellet: MovePelletPool(pool); break;
    default: break;  // the unit pools are run per unit slot
  }
}

void DrawPool(int32_t pool) {
  switch (PoolTable[pool].kind) {
    case KindFan: DrawFanPool(pool); break;
    case KindGroup: DrawGroupPool(pool); break;
    case KindSpread:
    case KindRing: DrawSpreadPool(pool); break;
    case KindSweep: DrawSweepPool(pool); break;
    case KindCurl: DrawCurlPool(pool); break;
    case KindPellet: DrawPelletPool(pool); break;
    default: break;
  }
}

#define DEFINE_POOL_MOVER_DRAWER(name)          \
  void Move##name() { MovePool(Pool##name); } \
  void Draw##name() { DrawPool(Pool##name); }
// Each listed name must have a matching Pool<name> id, or this expansion fails to compile.
BOSS_POOLS(DEFINE_POOL_MOVER_DRAWER)
#undef DEFINE_POOL_MOVER_DRAWER

static void RunPoolPass(int32_t first, int32_t end) {
  // The end is exclusive, so stage 1 runs ids 0 to 24.
  for (int32_t pool = first; pool < end; pool++) {
    MovePool(pool);
    DrawPool(pool);
  }
}

void RunStage1PoolPass() { RunPoolPass(Stage1PoolFirst, Stage1PoolEnd); }
void RunStage2PoolPass() { RunPoolPass(Stage2PoolFirst, Stage2PoolEnd); }
