#include "patterns/curls.h"

#include "engine/zoSystem.h"
#include "patterns/pool_table.h"
#include "world/tables_bosses.h"

// The pull of record k is 16 - 7k.
constexpr CurlMember CurlMembers[CurlWaveSize] = {
    {163, 16}, {171, 9}, {178, 2}, {184, -5}, {188, -12}, {191, -19}, {193, -26},
};

// pool, start point from the boss, start angle, turn per frame, heading,
// x pull sign, picture, last record's picture. The two waves are mirror images
// about boss x + 250.
constexpr CurlRow CurlRows[CurlPoolCount] = {
    // Stage2Curl01: out to the lower left, curling towards straight down.
    {PoolStage2Curl01, 185, 30, -0.628319f, -0.0224399f, -1, -1,
     {&SprVal3017a, 0, 0, 30, 30, 1}, {&SprVal3015a, 0, 0, 30, 30, 1}},
    // Stage2Curl02: the mirror image, out to the lower right.
    {PoolStage2Curl02, 285, 30, 0.628319f, 0.0224399f, 1, 1,
     {&SprVal3018a, 0, 0, 30, 30, 1}, {&SprVal3016a, 0, 0, 30, 30, 1}},
};

namespace {
constexpr float CurlTurnRate = 20.0f;  // turn timer per second
constexpr float CurlTurnEnd = 17.0f;   // the last timer value that still turns
constexpr float CurlTurnDone = 18.0f;  // where the timer rests once turning is over
constexpr float CurlMargin = 30.0f;
constexpr HitBox CurlBox = {0.0f, 30.0f, 10.0f, 30.0f};
}  // namespace

const CurlRow* CurlRowOf(int32_t pool) {
  for (const CurlRow& row : CurlRows) {
    if (row.pool == pool) return &row;
  }
  return nullptr;
}

static void SpawnCurlWave(int32_t pool) {
  const CurlRow* row = CurlRowOf(pool);
  if (row == nullptr) return;
  CurlBullet* records = CurlPool(pool);
  for (int32_t k = 0; k < CurlWaveSize; k++) {
    CurlBullet& rec = records[k];
    if (rec.active != 0) continue;
    rec.active = 1;
    rec.turnTimer = 0.0f;
    rec.angle = row->startAngle;
    rec.pullX = 0.0f;
    rec.pullY = 0.0f;
    rec.x = Stage2Boss.x + row->startX;
    rec.y = Stage2Boss.y + row->startY;
    rec.speed = CurlMembers[k].speed;
  }
}

static void Fly(const CurlRow& row, CurlBullet& rec, int32_t k) {
  const float a = rec.angle;
  StepAngle(rec.x, rec.y, a, rec.speed, row.heading);
  rec.turnTimer = rec.turnTimer + CurlTurnRate * FrameDelta;
  // The turn is taken per frame, not per second: the wave's shape depends on the frame rate.
  if (rec.turnTimer >= 0.0f && rec.turnTimer <= CurlTurnEnd) rec.angle = a + row.turn;
  if (rec.turnTimer >= CurlTurnEnd) rec.turnTimer = CurlTurnDone;
  // Last frame's pulls; a freshly armed record has none yet.
  rec.y = rec.y - rec.pullY * FrameDelta;
  rec.x = rec.x + (row.pullXSign * rec.pullX) * FrameDelta;
  rec.pullX = CurlMembers[k].pull;
  rec.pullY = CurlMembers[k].pull;
}

// The wave goes idle where it stands once its slowest record, record 0, has
// left the screen. Only active records are hit-tested: an idle curl is not
// drawn, and a bullet hits only where it is seen.
void MoveCurlPool(int32_t pool) {
  const CurlRow* row = CurlRowOf(pool);
  if (row == nullptr) return;
  CurlBullet* records = CurlPool(pool);
  for (int32_t k = 0; k < CurlWaveSize; k++) {
    CurlBullet& rec = records[k];
    if (rec.active != 0) Fly(*row, rec, k);
    if (BeyondScreen(records[0].x, records[0].y, CurlMargin)) {
      rec.active = 0;
      rec.turnTimer = 0.0f;
      rec.angle = row->startAngle;
      rec.pullX = 0.0f;
      rec.pullY = 0.0f;
    }
    if (rec.active != 0) HitShip(rec.x, rec.y, CurlBox);
  }
}

void DrawCurlPool(int32_t pool) {
  const CurlRow* row = CurlRowOf(pool);
  if (row == nullptr) return;
  const CurlBullet* records = CurlPool(pool);
  for (int32_t k = 0; k < CurlWaveSize; k++) {
    if (records[k].active == 0) continue;
    int32_t still = 0;
    DrawPoolRecord(k == CurlWaveSize - 1 ? row->lastPicture : row->picture, records[k].x,
                   records[k].y, still);
  }
}

void SpawnStage2Curl01() { SpawnCurlWave(PoolStage2Curl01); }
void SpawnStage2Curl02() { SpawnCurlWave(PoolStage2Curl02); }
