#include "patterns/spreads.h"

#include "layout/layout.h"
#include "patterns/pool_table.h"
#include "world/sprite_handles.h"
#include "world/tables_ship.h"

const BulletSize Bullet20 = {20.0f, {10.0f, 30.0f, 20.0f, 30.0f}};
const BulletSize Bullet40 = {40.0f, {-10.0f, 30.0f, 0.0f, 30.0f}};
const PoolPicture Val20241Sheet = {&SprVal20241, 0, 0, 20, 20, 24};

namespace {

const PoolPicture Vall20 = {&SprVall20, 0, 0, 20, 20, 1};
// The 40-pixel bullets draw 39x39 of their picture.
const PoolPicture Val40l = {&SprVal40l, 0, 0, 39, 39, 1};
const PoolPicture Val40l2 = {&SprVal40l2, 0, 0, 39, 39, 1};

constexpr double SpreadStep = 0.20943951023931953;  // 12 degrees between the bullets of a spread
constexpr double RingStep = 0.5235987755982988;     // 30 degrees around a ring
constexpr double DegreeRadians = 0.017453292519943295;

}  // namespace

// Every spread is symmetric about the aim line (span = (n - 1) x 6 degrees) so
// its middle bullet flies at the ship; a ring's first bullet does. Paired
// stage-2 muzzles mirror about the boss's x + 230 (rings x + 240).
const SpreadRow SpreadRows[SpreadPoolCount] = {
    // pool, boss, group size and count, period, thresholds,
    //   muzzle centre, offset and y, aim, step, span, speed, picture, size
    // Stage 1: four fans of seven per cycle, then a pause of 60 calls.
    {PoolStage1Spread01, &Stage1Boss, 7, 4, 150, {30, 60, 90, 120},
     210.0f, 0.0f, 130.0f, 20.0f, SpreadStep, 36, 200.0f, &Vall20, &Bullet20},
    {PoolStage1Spread02, &Stage1Boss, 7, 5, 130, {20, 40, 60, 80, 100},
     210.0f, 0.0f, 130.0f, 20.0f, SpreadStep, 36, 200.0f, &Val20241Sheet, &Bullet20},
    {PoolStage1Spread03, &Stage1Boss, 5, 5, 260, {40, 80, 120, 160, 200},
     210.0f, 0.0f, 130.0f, 20.0f, SpreadStep, 24, 220.0f, &Val20241Sheet, &Bullet20},
    {PoolStage1Spread04, &Stage1Boss, 5, 5, 260, {40, 80, 120, 160, 200},
     200.0f, 0.0f, 130.0f, 10.0f, SpreadStep, 24, 220.0f, &Val40l, &Bullet40},
    // Stage 2: one centre muzzle, three mirrored pairs.
    {PoolStage2Spread01, &Stage2Boss, 11, 5, 260, {40, 80, 120, 160, 200},
     230.0f, 0.0f, 130.0f, 10.0f, SpreadStep, 60, 220.0f, &Val40l2, &Bullet40},
    {PoolStage2Spread02, &Stage2Boss, 11, 5, 260, {40, 80, 120, 160, 200},
     230.0f, -130.0f, 130.0f, 10.0f, SpreadStep, 60, 220.0f, &Val40l2, &Bullet40},
    {PoolStage2Spread03, &Stage2Boss, 11, 5, 260, {40, 80, 120, 160, 200},
     230.0f, 130.0f, 130.0f, 10.0f, SpreadStep, 60, 220.0f, &Val40l2, &Bullet40},
    {PoolStage2Spread04, &Stage2Boss, 3, 5, 260, {40, 80, 120, 160, 200},
     230.0f, -100.0f, 130.0f, 10.0f, SpreadStep, 12, 220.0f, &Val40l2, &Bullet40},
    {PoolStage2Spread05, &Stage2Boss, 3, 5, 260, {40, 80, 120, 160, 200},
     230.0f, 100.0f, 130.0f, 10.0f, SpreadStep, 12, 220.0f, &Val40l2, &Bullet40},
    {PoolStage2Spread06, &Stage2Boss, 7, 5, 260, {40, 80, 120, 160, 200},
     230.0f, -120.0f, 130.0f, 10.0f, SpreadStep, 36, 220.0f, &Val40l2, &Bullet40},
    {PoolStage2Spread07, &Stage2Boss, 7, 5, 260, {40, 80, 120, 160, 200},
     230.0f, 120.0f, 130.0f, 10.0f, SpreadStep, 36, 220.0f, &Val40l2, &Bullet40},
    // Stage 2 rings: twelve bullets 30 degrees apart, six rings per cycle.
    {PoolStage2Ring01, &Stage2Boss, 12, 6, 200, {30, 50, 90, 110, 130, 150},
     240.0f, -100.0f, 130.0f, 20.0f, RingStep, 0, 140.0f, &Val20241Sheet, &Bullet20},
    {PoolStage2Ring02, &Stage2Boss, 12, 6, 200, {30, 50, 90, 110, 130, 150},
     240.0f, 100.0f, 130.0f, 20.0f, RingStep, 0, 140.0f, &Val20241Sheet, &Bullet20},
};

static bool ValidAnglePool(int32_t pool) {
  return pool >= 0 && pool < PoolCount && PoolTable[pool].recordType == RecordAngle;
}

void MoveParkingAnglePool(int32_t pool, const BulletSize& size, float sign) {
  if (!ValidAnglePool(pool)) return;
  const float width = static_cast<float>(Layout.ScreenWidth);
  const float height = static_cast<float>(Layout.ScreenHeight);
  AngleBullet* records = AnglePool(pool);
  for (int32_t i = 0; i < PoolTable[pool].count; i++) {
    AngleBullet& r = records[i];
    if (r.active == 0) continue;
    StepAngle(r.x, r.y, r.angle, r.speed, sign);
    if (r.x > width || r.x < -size.margin || r.y > height || r.y < -size.margin) {
      RetireRecord(r);
      continue;
    }
    HitShip(r.x, r.y, size.box);
  }
}

void DrawAnglePool(int32_t pool, const PoolPicture& picture) {
  if (!ValidAnglePool(pool)) return;
  AngleBullet* records = AnglePool(pool);
  for (int32_t i = 0; i < PoolTable[pool].count; i++) {
    DrawPoolRecord(picture, records[i].x, records[i].y, records[i].frame);
  }
}

// Records of a volley share the muzzle and the aim vector and differ by
// their term: how far the record turns from the aim line.
static void AimVolleyRecord(const SpreadRow& row, AngleBullet& r, float term) {
  r.active = 1;
  r.x = (row.boss->x + row.centre) + row.muzzle;
  r.y = row.boss->y + row.muzzleY;
  r.speed = row.speed;
  const float dx = (Ship.x + row.aim) - r.x;
  const float dy = (Ship.y + row.aim) - r.y;
  const float span = static_cast<float>(row.spanDegrees * DegreeRadians);
  r.angle = dx == 0.0f ? (term + HalfPiF) - span : (AimAtan(dy, dx) + term) - span;
  if (AimTurnsBack(dx, dy)) r.angle = r.angle + PiF;
}

// Record i of the row's pool when the pool is of that kind and the record is
// idle; null otherwise.
static AngleBullet* IdleRecord(const SpreadRow* row, int32_t kind, int32_t i) {
  if (row == nullptr || PoolTable[row->pool].kind != kind) return nullptr;
  if (i < 0 || i >= PoolTable[row->pool].count) return nullptr;
  AngleBullet& r = AnglePool(row->pool)[i];
  return r.active == 0 ? &r : nullptr;
}

void ArmAimedSpread(int32_t pool, int32_t i, int32_t b) {
  const SpreadRow* row = FindPoolRow(SpreadRows, pool);
  AngleBullet* r = IdleRecord(row, KindSpread, i);
  if (r == nullptr) return;
  const double place = static_cast<double>(static_cast<int64_t>(i) - b);  // within the group
  AimVolleyRecord(*row, *r, static_cast<float>(place * row->termStep));
}

void ArmAimedRing(int32_t pool, int32_t i) {
  const SpreadRow* row = FindPoolRow(SpreadRows, pool);
  AngleBullet* r = IdleRecord(row, KindRing, i);
  if (r == nullptr) return;
  // Counted over the whole pool: every ring starts at a multiple of 12, so
  // its first bullet still flies at the aim point.
  AimVolleyRecord(*row, *r, static_cast<float>(i * row->termStep));
}

void RunSpreadSchedule(int32_t pool) {
  const SpreadRow* row = FindPoolRow(SpreadRows, pool);
  if (row == nullptr) return;
  const bool ring = PoolTable[pool].kind == KindRing;
  RunTimerSchedule(AnglePool(pool), PoolTable[pool].count, row->period, row->groupSize,
                   row->thresholds, row->groupCount, [pool, ring](int32_t i, int32_t b) {
                     if (ring) {
                       ArmAimedRing(pool, i);
                     } else {
                       ArmAimedSpread(pool, i, b);
                     }
                   });
}

void MoveSpreadPool(int32_t pool) {
  const SpreadRow* row = FindPoolRow(SpreadRows, pool);
  if (row != nullptr) MoveParkingAnglePool(pool, *row->size, 1.0f);
}

void DrawSpreadPool(int32_t pool) {
  const SpreadRow* row = FindPoolRow(SpreadRows, pool);
  if (row != nullptr) DrawAnglePool(pool, *row->picture);
}

void FireStage1Spread03() { RunSpreadSchedule(PoolStage1Spread03); }
void FireStage1Spread04() { RunSpreadSchedule(PoolStage1Spread04); }
void FireStage1Spread01() { RunSpreadSchedule(PoolStage1Spread01); }
void FireStage1Spread02() { RunSpreadSchedule(PoolStage1Spread02); }
void FireStage2Ring01() { RunSpreadSchedule(PoolStage2Ring01); }
void FireStage2Ring02() { RunSpreadSchedule(PoolStage2Ring02); }
void FireStage2Spread04() { RunSpreadSchedule(PoolStage2Spread04); }
void FireStage2Spread05() { RunSpreadSchedule(PoolStage2Spread05); }
void FireStage2Spread06() { RunSpreadSchedule(PoolStage2Spread06); }
void FireStage2Spread07() { RunSpreadSchedule(PoolStage2Spread07); }
void FireStage2Spread01() { RunSpreadSchedule(PoolStage2Spread01); }
void FireStage2Spread02() { RunSpreadSchedule(PoolStage2Spread02); }
void FireStage2Spread03() { RunSpreadSchedule(PoolStage2Spread03); }

void ArmStage1Spread01(int32_t i, int32_t b) { ArmAimedSpread(PoolStage1Spread01, i, b); }
void ArmStage1Spread02(int32_t i, int32_t b) { ArmAimedSpread(PoolStage1Spread02, i, b); }
void ArmStage1Spread03(int32_t i, int32_t b) { ArmAimedSpread(PoolStage1Spread03, i, b); }
void ArmStage1Spread04(int32_t i, int32_t b) { ArmAimedSpread(PoolStage1Spread04, i, b); }
void ArmStage2Spread01(int32_t i, int32_t b) { ArmAimedSpread(PoolStage2Spread01, i, b); }
void ArmStage2Spread02(int32_t i, int32_t b) { ArmAimedSpread(PoolStage2Spread02, i, b); }
void ArmStage2Spread03(int32_t i, int32_t b) { ArmAimedSpread(PoolStage2Spread03, i, b); }
void ArmStage2Spread04(int32_t i, int32_t b) { ArmAimedSpread(PoolStage2Spread04, i, b); }
void ArmStage2Spread05(int32_t i, int32_t b) { ArmAimedSpread(PoolStage2Spread05, i, b); }
void ArmStage2Spread06(int32_t i, int32_t b) { ArmAimedSpread(PoolStage2Spread06, i, b); }
void ArmStage2Spread07(int32_t i, int32_t b) { ArmAimedSpread(PoolStage2Spread07, i, b); }
void ArmStage2Ring01(int32_t i) { ArmAimedRing(PoolStage2Ring01, i); }
void ArmStage2Ring02(int32_t i) { ArmAimedRing(PoolStage2Ring02, i); }
