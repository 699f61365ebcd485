#include "game/hits.h"

#include <cstdint>

#include "engine/zoSound.h"
#include "engine/zoSystem.h"
#include "game/debris.h"
#include "game/game_state.h"
#include "game/weapons.h"
#include "patterns/pool_core.h"
#include "world/sprite_handles.h"
#include "world/tables_bosses.h"
#include "world/tables_park.h"
#include "world/tables_powerup.h"
#include "world/tables_ship.h"
#include "world/tables_units.h"
#include "world/tables_weapons.h"

namespace {

constexpr int64_t ScoreCap = 999999999;

// A target's box around its truncated top-left corner, bounds included.
struct TargetBox {
  int32_t left, right, top, bottom;
};

bool InBox(int64_t px, int64_t py, int64_t ox, int64_t oy, const TargetBox& box) {
  return ox + box.left <= px && px <= ox + box.right && oy + box.top <= py && py <= oy + box.bottom;
}

// The ship's corner against the items.
constexpr TargetBox PowerUpBox = {-60, 60, -60, 60};
constexpr TargetBox UnitItemBox = {-60, 60, -60, 40};  // reaches further above the coin
constexpr int32_t PowerUpPoints = 2555;
constexpr int32_t UnitItemPoints = 558;
constexpr int32_t PowerUpTakenBelow = 50;  // the item must be well into the field first
constexpr int32_t UnitItemTestedFrom = -10;

// Any projectile against a formation unit; units above y 10 are still entering.
constexpr TargetBox UnitBox = {-40, 50, -60, 50};
constexpr int32_t UnitPoints = 100;
constexpr int32_t UnitTestedFrom = 10;

enum ProjectileKind : int32_t {
  ProjectileShot,     // spread, triple and volley shots
  ProjectileMain,     // main shots: the same boxes, fewer points
  ProjectileMissile,  // wider boxes, small damage every frame, flies through
  ProjectileKindCount
};

struct BossHit {
  TargetBox box;
  int32_t points;
};

// Rows by projectile kind, columns stage-1 boss then stage-2 boss.
constexpr BossHit BossHits[ProjectileKindCount][2] = {
    {{{80, 300, 10, 200}, 100}, {{50, 390, 10, 200}, 250}},
    {{{80, 300, 10, 200}, 50}, {{50, 390, 10, 200}, 60}},
    {{{80, 340, 10, 200}, 50}, {{50, 430, 10, 200}, 60}},
};
// Energy taken per second of the frame: a shot once, a missile in every frame it is inside.
constexpr float BossDamageRate[ProjectileKindCount] = {100.0f, 100.0f, 3.0f};

BossRecord* const Bosses[2] = {&Stage1Boss, &Stage2Boss};
void (*const EmitBossDebris[2])() = {EmitStage1BossDebris, EmitStage2BossDebris};

void TestUnits(int32_t px, int32_t py) {
  for (int32_t j = 0; j < FormationUnitCount; j++) {
    const int32_t uy = ScreenInt(FormationUnit[j].y);
    if (uy < UnitTestedFrom) continue;
    if (!InBox(px, py, ScreenInt(FormationUnit[j].x), uy, UnitBox)) continue;
    MarkUnitHit(j);
    AddScore(UnitPoints);
  }
}

// True when a boss stopped the projectile; a boss still descending (y < 0)
// cannot be hit.
bool TestBosses(int32_t px, int32_t py, ProjectileKind kind) {
  for (int32_t b = 0; b < 2; b++) {
    BossRecord& boss = *Bosses[b];
    const int32_t by = ScreenInt(boss.y);
    if (by < 0) continue;
    const BossHit& hit = BossHits[kind][b];
    if (!InBox(px, py, ScreenInt(boss.x), by, hit.box)) continue;
    if (kind == ProjectileMissile) EmitBossDebris[b]();
    AddScore(hit.points);
    boss.energy = boss.energy - BossDamageRate[kind] * FrameDelta;
    if (kind != ProjectileMissile) return true;
  }
  return false;
}

template <typename Record>
void StrikeOff(Record& r) {
  r.active = 0;
  r.x = ShotGoneX;
  r.y = ShotGoneY;
}

// Each flying record makes its move, then is tested where it ended up, even
// when the move took it off the screen.
void ResolveShots(ShotRecord* table, int32_t count, void (*move)(int32_t), ProjectileKind kind) {
  for (int32_t i = 0; i < count; i++) {
    if (table[i].active == 0) continue;
    move(i);
    TestUnits(table[i].x, table[i].y);
    if (TestBosses(table[i].x, table[i].y, kind)) StrikeOff(table[i]);
  }
}

void ResolveItems() {
  const int32_t sx = ScreenInt(Ship.x);
  const int32_t sy = ScreenInt(Ship.y);
  if (PowerUpItem.active != 0) {
    const int32_t iy = ScreenInt(PowerUpItem.y);
    if (iy > PowerUpTakenBelow && InBox(sx, sy, ScreenInt(PowerUpItem.x), iy, PowerUpBox)) {
      TakePowerUp();
      AddScore(PowerUpPoints);
    }
  }
  for (int32_t j = 0; j < FormationUnitCount; j++) {
    const int32_t iy = ScreenInt(UnitItem[j].y);
    if (iy < UnitItemTestedFrom) continue;
    if (!InBox(sx, sy, ScreenInt(UnitItem[j].x), iy, UnitItemBox)) continue;
    TakeUnitItem(j);
    AddScore(UnitItemPoints);
  }
}

}  // namespace

void ResolvePlayerHits() {
  ResolveItems();
  ResolveShots(SpreadShots, SpreadShotCount, MoveSpreadShot, ProjectileShot);
  ResolveShots(TripleShots, TripleShotCount, MoveTripleShot, ProjectileShot);
  ResolveShots(MainShots, MainShotCount, MoveMainShot, ProjectileMain);
  for (int32_t i = 0; i < MissileCount; i++) {
    if (Missiles[i].active == 0) continue;
    MoveMissile(i);
    TestUnits(Missiles[i].x, Missiles[i].y);
    TestBosses(Missiles[i].x, Missiles[i].y, ProjectileMissile);
  }
}

void AddScore(int32_t points) {
  int64_t s = static_cast<int64_t>(Score) + points;
  if (s > ScoreCap) s = ScoreCap;
  Score = static_cast<int32_t>(s);
  if (Score > HighScore) HighScore = Score;
}

void MarkUnitHit(int32_t unit) {
  if (unit < 0 || unit >= FormationUnitCount) return;
  FormationUnit[unit].hit = 1;
}

void TakePowerUp() {
  PowerUpItem.collected = 1;
  zoSound::Play(SndBom, -1);
}

void TakeUnitItem(int32_t unit) {
  if (unit < 0 || unit >= FormationUnitCount) return;
  UnitItem[unit].taken = 1;
  zoSound::Play(SndBom, -1);
}

void TestVolleyShotHits(int32_t i) {
  if (i < 0 || i >= VolleyShotCount) return;
  VolleyShotRecord& shot = VolleyShot[i];
  TestUnits(shot.x, shot.y);
  if (TestBosses(shot.x, shot.y, ProjectileShot)) StrikeOff(shot);
}

void MoveVolleyShots() {
  for (int32_t i = 0; i < VolleyShotCount; i++) {
    if (MoveVolleyShot(i)) TestVolleyShotHits(i);
  }
}
