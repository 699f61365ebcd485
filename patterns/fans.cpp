#include "patterns/fans.h"

#include "patterns/pool_table.h"
#include "world/sprite_handles.h"
#include "world/tables_ship.h"

namespace {

// Slowest first: record 0 decides when the stream is done.
const float Stage1Speeds[FanRecordCount] = {260.0f, 280.0f, 300.0f, 320.0f, 340.0f};
const float Stage2Speeds[FanRecordCount] = {170.0f, 200.0f, 230.0f, 250.0f, 270.0f};

const PoolPicture Vall301 = {&SprVall301, 0, 0, 30, 30, 1};
const PoolPicture Vall302 = {&SprVall302, 0, 0, 30, 30, 1};  // the plain aimed stream of stage 2

constexpr float MuzzleDrop = 100.0f;  // start y below the boss's top
constexpr float Margin = 30.0f;       // record 0 this far off screen ends the stream
constexpr HitBox Box = {0.0f, 30.0f, 10.0f, 30.0f};

}  // namespace

// The offsets are pi/10, pi/5 and 3pi/10 as seven-digit decimals. Streams
// from the left and right muzzles of a boss mirror each other with the offset
// negated.
const FanRow FanRows[FanPoolCount] = {
    // pool           boss         centre  muzzle   aim    offset       dx = 0      speeds        picture
    // Stage 1: one aimed stream from each inner muzzle, three from each outer.
    {PoolStage1Fan02, &Stage1Boss, 205.0f, -100.0f, 15.0f, 0.0f,        1.5707964f, Stage1Speeds, &Vall301},
    {PoolStage1Fan03, &Stage1Boss, 205.0f, -120.0f, 15.0f, 0.3141593f,  1.884956f,  Stage1Speeds, &Vall301},
    {PoolStage1Fan04, &Stage1Boss, 205.0f, -120.0f, 9.0f,  0.0f,        1.5707964f, Stage1Speeds, &Vall301},
    {PoolStage1Fan05, &Stage1Boss, 205.0f, -120.0f, 9.0f,  -0.3141593f, 1.256637f,  Stage1Speeds, &Vall301},
    {PoolStage1Fan06, &Stage1Boss, 205.0f, 120.0f,  15.0f, 0.3141593f,  1.884956f,  Stage1Speeds, &Vall301},
    {PoolStage1Fan07, &Stage1Boss, 205.0f, 120.0f,  15.0f, 0.0f,        1.5707964f, Stage1Speeds, &Vall301},
    {PoolStage1Fan08, &Stage1Boss, 205.0f, 120.0f,  15.0f, -0.3141593f, 1.256637f,  Stage1Speeds, &Vall301},
    {PoolStage1Fan10, &Stage1Boss, 205.0f, 100.0f,  15.0f, 0.0f,        1.5707964f, Stage1Speeds, &Vall301},
    // Stage 2: six streams from each muzzle, 18 degrees apart.
    {PoolStage2Fan01, &Stage2Boss, 235.0f, 120.0f,  15.0f, 0.0f,        1.5707964f, Stage2Speeds, &Vall302},
    {PoolStage2Fan02, &Stage2Boss, 235.0f, 120.0f,  15.0f, 0.3141593f,  1.884956f,  Stage2Speeds, &Vall301},
    {PoolStage2Fan03, &Stage2Boss, 235.0f, 120.0f,  15.0f, 0.6283185f,  2.199115f,  Stage2Speeds, &Vall301},
    {PoolStage2Fan04, &Stage2Boss, 235.0f, -120.0f, 15.0f, 0.9424778f,  2.513274f,  Stage2Speeds, &Vall301},
    {PoolStage2Fan05, &Stage2Boss, 235.0f, -120.0f, 15.0f, 0.6283185f,  2.199115f,  Stage2Speeds, &Vall301},
    {PoolStage2Fan06, &Stage2Boss, 235.0f, -120.0f, 15.0f, 0.3141593f,  1.884956f,  Stage2Speeds, &Vall301},
    {PoolStage2Fan07, &Stage2Boss, 235.0f, -120.0f, 15.0f, 0.0f,        1.5707964f, Stage2Speeds, &Vall302},
    {PoolStage2Fan08, &Stage2Boss, 235.0f, -120.0f, 15.0f, -0.3141593f, 1.256637f,  Stage2Speeds, &Vall301},
    {PoolStage2Fan09, &Stage2Boss, 235.0f, -120.0f, 15.0f, -0.6283185f, 0.9424778f, Stage2Speeds, &Vall301},
    {PoolStage2Fan10, &Stage2Boss, 235.0f, 120.0f,  15.0f, -0.9424778f, 0.6283185f, Stage2Speeds, &Vall301},
    {PoolStage2Fan11, &Stage2Boss, 235.0f, 120.0f,  15.0f, -0.6283185f, 0.9424778f, Stage2Speeds, &Vall301},
    {PoolStage2Fan12, &Stage2Boss, 235.0f, 120.0f,  15.0f, -0.3141593f, 1.256637f,  Stage2Speeds, &Vall301},
};

void SpawnAimedFan(int32_t pool) {
  const FanRow* row = FindPoolRow(FanRows, pool);
  if (row == nullptr) return;
  AngleBullet* records = AnglePool(pool);
  for (int32_t k = 0; k < FanRecordCount; k++) {
    AngleBullet& r = records[k];
    if (r.active != 0) continue;
    r.x = (row->boss->x + row->centre) + row->muzzle;
    r.y = row->boss->y + MuzzleDrop;
    r.active = 1;
    for (int32_t j = 0; j < FanRecordCount; j++) records[j].speed = row->speeds[j];
    const float dx = (Ship.x + row->aim) - r.x;
    const float dy = (Ship.y + row->aim) - r.y;
    r.angle = dx == 0.0f ? row->straightDown : AimAtan(dy, dx) + row->offset;
    if (AimTurnsBack(dx, dy)) r.angle = r.angle + PiF;
  }
}

// The stream lives as long as its slowest bullet: every record stops where it
// is once record 0 is off the screen, and idle records still hit.
void MoveFanPool(int32_t pool) {
  if (FindPoolRow(FanRows, pool) == nullptr) return;
  AngleBullet* records = AnglePool(pool);
  for (int32_t k = 0; k < FanRecordCount; k++) {
    AngleBullet& r = records[k];
    if (r.active != 0) StepAngle(r.x, r.y, r.angle, r.speed, 1.0f);
    if (BeyondScreen(records[0].x, records[0].y, Margin)) r.active = 0;
    HitShip(r.x, r.y, Box);
  }
}

void DrawFanPool(int32_t pool) {
  const FanRow* row = FindPoolRow(FanRows, pool);
  if (row == nullptr) return;
  AngleBullet* records = AnglePool(pool);
  for (int32_t k = 0; k < FanRecordCount; k++) {
    DrawPoolRecord(*row->picture, records[k].x, records[k].y, records[k].frame);
  }
}

void SpawnStage1Fan03() { SpawnAimedFan(PoolStage1Fan03); }
void SpawnStage1Fan04() { SpawnAimedFan(PoolStage1Fan04); }
void SpawnStage1Fan05() { SpawnAimedFan(PoolStage1Fan05); }
void SpawnStage1Fan06() { SpawnAimedFan(PoolStage1Fan06); }
void SpawnStage1Fan07() { SpawnAimedFan(PoolStage1Fan07); }
void SpawnStage1Fan08() { SpawnAimedFan(PoolStage1Fan08); }
void SpawnStage1Fan02() { SpawnAimedFan(PoolStage1Fan02); }
void SpawnStage1Fan10() { SpawnAimedFan(PoolStage1Fan10); }
void SpawnStage2Fan04() { SpawnAimedFan(PoolStage2Fan04); }
void SpawnStage2Fan05() { SpawnAimedFan(PoolStage2Fan05); }
void SpawnStage2Fan06() { SpawnAimedFan(PoolStage2Fan06); }
void SpawnStage2Fan07() { SpawnAimedFan(PoolStage2Fan07); }
void SpawnStage2Fan08() { SpawnAimedFan(PoolStage2Fan08); }
void SpawnStage2Fan09() { SpawnAimedFan(PoolStage2Fan09); }
void SpawnStage2Fan10() { SpawnAimedFan(PoolStage2Fan10); }
void SpawnStage2Fan11() { SpawnAimedFan(PoolStage2Fan11); }
void SpawnStage2Fan12() { SpawnAimedFan(PoolStage2Fan12); }
void SpawnStage2Fan01() { SpawnAimedFan(PoolStage2Fan01); }
void SpawnStage2Fan02() { SpawnAimedFan(PoolStage2Fan02); }
void SpawnStage2Fan03() { SpawnAimedFan(PoolStage2Fan03); }
