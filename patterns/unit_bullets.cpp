#include "patterns/unit_bullets.h"

#include "engine/game_rand.h"
#include "patterns/pool_core.h"
#include "patterns/pool_table.h"
#include "world/sprite_handles.h"
#include "world/tables_ship.h"
#include "world/tables_units.h"

namespace {

constexpr int32_t VolleySize = 5;
static_assert(PoolTable[PoolUnitBullet].count == FormationUnitCount, "one bullet per unit slot");
static_assert(PoolTable[PoolUnitVolley].count == FormationUnitCount * VolleySize,
              "one volley per unit slot");

// Both aim at the ship's top-left corner plus 15 on each axis.
constexpr float AimInset = 15.0f;
// Muzzles, from the unit's point.
constexpr float MuzzleX = 25.0f;
constexpr float BulletMuzzleY = 50.0f;
constexpr float VolleyMuzzleY = 25.0f;

// Volley record k flies at 260 + 20k: record 0, which retires the group, is the slowest.
constexpr float VolleyBaseSpeed = 260.0f;
constexpr float VolleySpeedStep = 20.0f;

constexpr float OffScreenMargin = 30.0f;
constexpr HitBox BulletBox = {10.0f, 30.0f, 20.0f, 30.0f};
constexpr HitBox VolleyBox = {10.0f, 30.0f, 10.0f, 30.0f};

// A style's picture and where it sits from the record's point.
struct ShotLook {
  PoolPicture picture;
  float dx, dy;
};

// Style 0: the animated 16x16 pellet; style 1: a round 30x30 bullet.
const ShotLook BulletLooks[] = {
    {{&SprVal16241, 0, 0, 16, 16, 24}, 0.0f, 0.0f},
    {{&SprVall302, 0, 0, 30, 30, 1}, -5.0f, -5.0f},
};
const ShotLook VolleyLooks[] = {
    {{&SprVal16241, 0, 0, 16, 16, 24}, 2.0f, 2.0f},
    {{&SprVall301, 0, 0, 30, 30, 1}, -5.0f, -5.0f},
};
constexpr int32_t StyleCount = 2;

bool ValidSlot(int32_t unit) { return unit >= 0 && unit < FormationUnitCount; }

AngleBullet& BulletOf(int32_t unit) { return AnglePool(PoolUnitBullet)[unit]; }
AngleBullet* VolleyOf(int32_t unit) { return AnglePool(PoolUnitVolley) + unit * VolleySize; }

float AimFrom(float x, float y) {
  const float dx = Ship.x + AimInset - x;
  const float dy = Ship.y + AimInset - y;
  float angle = dx == 0.0f ? HalfPiF : AimAtan(dy, dx);
  if (AimTurnsBack(dx, dy)) angle = angle + PiF;
  return angle;
}

void DrawShot(AngleBullet& r, const ShotLook& look) {
  DrawPoolRecord(look.picture, r.x + look.dx, r.y + look.dy, r.frame);
}

}  // namespace

void SpawnUnitBullet(int32_t unit) {
  if (!ValidSlot(unit)) return;
  AngleBullet& r = BulletOf(unit);
  if (r.active != 0) return;
  // Taken from the unit whatever its state: an idle unit arms at its parking
  // place, and the mover retires the bullet at once.
  r.active = 1;
  r.x = FormationUnit[unit].x + MuzzleX;
  r.y = FormationUnit[unit].y + BulletMuzzleY;
  r.angle = AimFrom(r.x, r.y);
  r.speed = static_cast<float>(130 + GameRand() % 50);
}

void SpawnUnitVolley(int32_t unit) {
  if (!ValidSlot(unit)) return;
  AngleBullet* group = VolleyOf(unit);
  for (int32_t k = 0; k < VolleySize; k++) {
    AngleBullet& r = group[k];
    if (r.active != 0) continue;
    r.active = 1;
    r.x = FormationUnit[unit].x + MuzzleX;
    r.y = FormationUnit[unit].y + VolleyMuzzleY;
    for (int32_t i = 0; i < VolleySize; i++) {
      group[i].speed = VolleyBaseSpeed + VolleySpeedStep * static_cast<float>(i);
    }
    r.angle = AimFrom(r.x, r.y);
  }
}

// Only flying records hit: an idle one is not drawn, so it must not kill.
void MoveUnitBullet(int32_t unit) {
  if (!ValidSlot(unit)) return;
  AngleBullet& r = BulletOf(unit);
  if (r.active != 0) StepAngle(r.x, r.y, r.angle, r.speed, 1.0f);
  if (BeyondScreen(r.x, r.y, OffScreenMargin)) RetireRecord(r);
  if (r.active != 0) HitShip(r.x, r.y, BulletBox);
}

void MoveUnitVolley(int32_t unit) {
  if (!ValidSlot(unit)) return;
  AngleBullet* group = VolleyOf(unit);
  for (int32_t k = 0; k < VolleySize; k++) {
    AngleBullet& r = group[k];
    if (r.active != 0) StepAngle(r.x, r.y, r.angle, r.speed, 1.0f);
    // The group rests once its slowest record, record 0, is off the screen;
    // the others fly on unseen until then.
    if (BeyondScreen(group[0].x, group[0].y, OffScreenMargin)) r.active = 0;
    if (r.active != 0) HitShip(r.x, r.y, VolleyBox);
  }
}

void DrawUnitBullet(int32_t unit, int32_t style) {
  if (!ValidSlot(unit) || style < 0 || style >= StyleCount) return;
  AngleBullet& r = BulletOf(unit);
  if (r.active != 0) DrawShot(r, BulletLooks[style]);
}

void DrawUnitVolley(int32_t unit, int32_t style) {
  if (!ValidSlot(unit) || style < 0 || style >= StyleCount) return;
  AngleBullet* group = VolleyOf(unit);
  for (int32_t k = 0; k < VolleySize; k++) {
    if (group[k].active != 0) DrawShot(group[k], VolleyLooks[style]);
  }
}
