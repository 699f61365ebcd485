#include "game/weapons.h"

#include <cmath>

#include "engine/zoDraw.h"
#include "engine/zoSound.h"
#include "engine/zoSystem.h"
#include "layout/layout.h"
#include "patterns/pool_core.h"
#include "world/sprite_handles.h"
#include "world/tables_park.h"
#include "world/tables_powerup.h"
#include "world/tables_ship.h"
#include "world/tables_weapons.h"

// ---- Launchers ----------------------------------------------------------

// A launcher's counter runs through one cycle; every `period` calls it names
// the next step, 1, 2, ..., and it starts over once it reaches `length`.
struct LauncherCycle {
  int32_t period;
  int32_t length;
};
static constexpr LauncherCycle Cycles[LauncherCount] = {
    {4, 100},  // main: slots 1..25 of each ring (slot 0 is never used)
    {4, 100},  // triple: the same
    {4, 100},  // spread: the same
    {3, 147},  // missiles: records 1..49 of each group
    {3, 48},   // volley: steps 1..15 fire a group, the 16th ends the cycle
};

// The step the call reaches, or 0 when it arms nothing.
static int32_t StepLauncher(int32_t launcher) {
  const LauncherCycle& cycle = Cycles[launcher];
  int32_t& c = LauncherCounters[launcher];
  c += 1;
  const int32_t step = c > 0 && c % cycle.period == 0 ? c / cycle.period : 0;
  if (c >= cycle.length) c = 0;
  return step;
}

void FireMainShot() {
  const int32_t k = StepLauncher(LauncherMain);
  if (k > 0) ArmMainShot(k, ShotRingSize + k, 2 * ShotRingSize + k);
}

void FireTripleShot() {
  const int32_t k = StepLauncher(LauncherTriple);
  if (k > 0) ArmTripleShot(k, ShotRingSize + k, 2 * ShotRingSize + k);
}

void FireSpreadShot() {
  const int32_t k = StepLauncher(LauncherSpread);
  if (k > 0) {
    ArmSpreadShot(k, ShotRingSize + k, 2 * ShotRingSize + k, 3 * ShotRingSize + k,
                  4 * ShotRingSize + k, 5 * ShotRingSize + k);
  }
}

constexpr int32_t MissileGroupSize = 50;  // groups A, B, C, D

void FireMissiles() {
  const int32_t k = StepLauncher(LauncherMissiles);
  if (k > 0) {
    ArmMissiles(k, MissileGroupSize + k, 2 * MissileGroupSize + k, 3 * MissileGroupSize + k);
  }
}

constexpr int32_t VolleyGroupSize = 5;
constexpr int32_t VolleyGroupCount = VolleyShotCount / VolleyGroupSize;
constexpr int32_t VolleyLastStep = 15;

// Steps 1..7 fire groups 1..7, step 8 group 0, steps 9..15 groups 1..7 again.
void FireVolley() {
  const int32_t step = StepLauncher(LauncherVolley);
  if (step < 1 || step > VolleyLastStep) return;
  const int32_t group = step % VolleyGroupCount;
  for (int32_t i = group * VolleyGroupSize; i < (group + 1) * VolleyGroupSize; i++) ArmVolleyShot(i);
}

// ---- Arming -------------------------------------------------------------

static bool Powered() { return PoweredShotsFlag == 1 && FastShotsFlag == 1; }

static bool InTable(int32_t i, int32_t count) { return i >= 0 && i < count; }

constexpr int32_t MuzzleY = -38;  // forward shots leave the ship's nose
constexpr int32_t TailY = 28;     // rear shots leave its tail
constexpr int32_t ShotYStep = 10;
constexpr int32_t FastShotYStep = 20;

// Arms an idle record; false when it is still flying.
static bool ArmShot(ShotRecord* table, int32_t count, int32_t i, int32_t dx, int32_t dy,
                    int32_t xStep, int32_t yStep) {
  if (!InTable(i, count) || table[i].active != 0) return false;
  ShotRecord& shot = table[i];
  shot.x = ScreenInt(Ship.x) + dx;
  shot.y = ScreenInt(Ship.y) + dy;
  shot.xStep = xStep;
  shot.yStep = yStep;
  shot.active = 1;
  return true;
}

// The forward record of a main or triple step: the flash and the sound come
// only with a shot actually launched.
static void ArmForwardShot(ShotRecord* table, int32_t count, int32_t i, int32_t flash) {
  if (ArmShot(table, count, i, 0, MuzzleY, 0, Powered() ? FastShotYStep : ShotYStep)) {
    MuzzleFlashFlags[flash] = 1;
    zoSound::Play(SndShot, -1);
  }
}

void ArmMainShot(int32_t a, int32_t b, int32_t c) {
  ArmForwardShot(MainShots, MainShotCount, a, FlashMain);
  if (!Powered()) return;
  ArmShot(MainShots, MainShotCount, b, -15, MuzzleY, 4, FastShotYStep);
  ArmShot(MainShots, MainShotCount, c, 15, MuzzleY, 4, FastShotYStep);
  // The powered main shot is what brings the beam to the ship.
  for (BeamSegmentRecord& segment : BeamSegments) segment.follow = 1;
}

void ArmTripleShot(int32_t a, int32_t b, int32_t c) {
  ArmForwardShot(TripleShots, TripleShotCount, a, FlashTriple);
  if (!Powered()) return;
  ArmShot(TripleShots, TripleShotCount, b, -30, MuzzleY, 6, FastShotYStep);
  ArmShot(TripleShots, TripleShotCount, c, 30, MuzzleY, 6, FastShotYStep);
}

constexpr int32_t NoFlash = -1;
constexpr int32_t SpreadRingCount = SpreadShotCount / ShotRingSize;

// The spread shot's six rings: one forward, a fan of five backward.
struct SpreadRing {
  int32_t dx, dy;        // from the ship's truncated position
  int32_t xStep;         // sideways px per frame, unpowered; doubled when powered
  int32_t xSign, ySign;  // direction of the steps
  int32_t flash;         // flash raised by a launched record
};
static constexpr SpreadRing SpreadRings[SpreadRingCount] = {
    {0, MuzzleY, 0, 0, -1, FlashSpread},  // forward, with the launch sound
    {-15, TailY, 2, -1, 1, NoFlash},      // far left
    {-15, TailY, 1, -1, 1, NoFlash},      // left
    {0, TailY, 0, 0, 1, FlashMain},       // straight back
    {15, TailY, 1, 1, 1, NoFlash},        // right
    {15, TailY, 2, 1, 1, NoFlash},        // far right
};

void ArmSpreadShot(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f) {
  const int32_t records[SpreadRingCount] = {a, b, c, d, e, f};
  const bool powered = Powered();
  for (int32_t r = 0; r < SpreadRingCount; r++) {
    const SpreadRing& ring = SpreadRings[r];
    const int32_t xStep = powered ? 2 * ring.xStep : ring.xStep;
    const int32_t yStep = powered ? FastShotYStep : ShotYStep;
    if (!ArmShot(SpreadShots, SpreadShotCount, records[r], ring.dx, ring.dy, xStep, yStep)) continue;
    if (ring.flash != NoFlash) MuzzleFlashFlags[ring.flash] = 1;
    if (r == 0) zoSound::Play(SndShot, -1);
  }
}

constexpr int32_t MissileLeftX = 12;   // launch points beside the ship's nose
constexpr int32_t MissileRightX = 28;
constexpr int32_t MissileY = 10;

static void ArmMissile(int32_t i, int32_t dx) {
  if (!InTable(i, MissileCount) || Missiles[i].active != 0) return;
  MissileRecord& missile = Missiles[i];
  missile.x = ScreenInt(Ship.x) + dx;
  missile.y = ScreenInt(Ship.y) + MissileY;
  missile.active = 1;
}

void ArmMissiles(int32_t a, int32_t b, int32_t c, int32_t d) {
  if (Powered()) {
    ArmMissile(a, MissileLeftX);
    ArmMissile(b, MissileRightX);
  }
  ArmMissile(c, MissileLeftX);
  ArmMissile(d, MissileRightX);
}

constexpr int32_t VolleySpeed = -30;  // against the angle: record i flies at 70 + 10 (i - 5) degrees
constexpr int32_t VolleyOffset = -10;

void ArmVolleyShot(int32_t i) {
  if (!InTable(i, VolleyShotCount) || VolleyShot[i].active != 0) return;
  VolleyShotRecord& shot = VolleyShot[i];
  shot.x = ScreenInt(Ship.x) + VolleyOffset;
  shot.y = ScreenInt(Ship.y) + VolleyOffset;
  shot.speed = VolleySpeed;
  shot.active = 1;
  // Worked out in double and stored as float, like every angle of the game.
  shot.angle = static_cast<float>((i - 5) * M_PI / 18.0 + M_PI / 2.0 - M_PI / 9.0 + M_PI);
}

// ---- Flight -------------------------------------------------------------

constexpr int32_t TopMargin = 60;      // a shot or missile is gone once this far above the top
constexpr int32_t VolleyMargin = 80;   // a volley shot's size

static void RemoveShot(ShotRecord& shot) {
  shot.active = 0;
  shot.x = ShotGoneX;
  shot.y = ShotGoneY;
}

// Sideways direction of the main and triple rings: centre, left, right.
static constexpr int32_t ForwardRingXSign[3] = {0, -1, 1};

static void MoveForwardShot(ShotRecord* table, int32_t count, int32_t i) {
  if (!InTable(i, count) || table[i].active == 0) return;
  ShotRecord& shot = table[i];
  shot.y -= shot.yStep;
  shot.x += ForwardRingXSign[i / ShotRingSize] * shot.xStep;
  if (shot.y < -TopMargin) RemoveShot(shot);
}

void MoveMainShot(int32_t i) { MoveForwardShot(MainShots, MainShotCount, i); }
void MoveTripleShot(int32_t i) { MoveForwardShot(TripleShots, TripleShotCount, i); }

void MoveSpreadShot(int32_t i) {
  if (!InTable(i, SpreadShotCount) || SpreadShots[i].active == 0) return;
  ShotRecord& shot = SpreadShots[i];
  const SpreadRing& ring = SpreadRings[i / ShotRingSize];
  shot.y += ring.ySign * shot.yStep;
  shot.x += ring.xSign * shot.xStep;
  if (shot.y < -TopMargin || shot.y > Layout.ScreenHeight) RemoveShot(shot);
}

// A missile's course: the step of each band of its flight clock. Bands hold
// both ends; between two bands the missile does not move that frame.
struct MissileBand {
  float low, high;
  int32_t dx, dy;  // for groups A and C; B and D mirror dx
};
static constexpr MissileBand MissileBands[] = {
    {0, 3, -6, 0},  {4, 6, -6, -3}, {7, 9, -6, -6},   {10, 12, -3, -6},  {13, 15, 0, -6},
    {16, 18, 1, -6}, {19, 21, 2, -6}, {22, 24, 3, -6}, {25, 27, 4, -6}, {28, 200, 5, -6},
};
constexpr int32_t MissileBandCount = sizeof MissileBands / sizeof MissileBands[0];
// Groups C and D share the bands up to 19..21, then hold one last course.
constexpr int32_t SharedBands = 7;
static constexpr MissileBand LateBand = {22, 250, 3, -6};
constexpr float MissileClockRate = 20.0f;  // per second

static const MissileBand* FindMissileBand(float phase, bool late) {
  const int32_t bands = late ? SharedBands : MissileBandCount;
  for (int32_t b = 0; b < bands; b++) {
    if (phase >= MissileBands[b].low && phase <= MissileBands[b].high) return &MissileBands[b];
  }
  if (late && phase >= LateBand.low && phase <= LateBand.high) return &LateBand;
  return nullptr;
}

void MoveMissile(int32_t i) {
  if (!InTable(i, MissileCount) || Missiles[i].active == 0) return;
  MissileRecord& missile = Missiles[i];
  const int32_t group = i / MissileGroupSize;  // A, B, C, D
  missile.phase = missile.phase + MissileClockRate * FrameDelta;
  const MissileBand* band = FindMissileBand(missile.phase, group >= 2);
  if (band != nullptr) {
    missile.x += group % 2 == 0 ? band->dx : -band->dx;
    missile.y += band->dy;
  }
  if (missile.y < -TopMargin) {
    missile.active = 0;
    missile.x = ShotGoneX;
    missile.y = ShotGoneY;
    missile.phase = 0.0f;
  }
}

int32_t MoveVolleyShot(int32_t i) {
  VolleyShotRecord& shot = VolleyShot[i];
  if (shot.active == 0) return 0;
  const float s = static_cast<float>(std::sin(static_cast<double>(shot.angle)));
  const float c = static_cast<float>(std::cos(static_cast<double>(shot.angle)));
  const float speed = static_cast<float>(shot.speed);
  shot.y += ScreenInt(s * speed);
  shot.x += ScreenInt(c * speed);
  // Off the left and top only once wholly out; back to the idle place, not
  // where a hit sends it.
  if (shot.x < -VolleyMargin || shot.x > Layout.ScreenWidth || shot.y > Layout.ScreenHeight ||
      shot.y < -VolleyMargin) {
    shot.active = 0;
    shot.x = ShotParkX;
    shot.y = ShotParkY;
    return 0;
  }
  return 1;
}

// ---- Drawing ------------------------------------------------------------

// A ring's picture: a cell of height 60 from a sheet, drawn dx right of the record.
struct ShotPicture {
  const SpriteHandle* sprite;
  int32_t left, right;
  int32_t dx;
};
static constexpr ShotPicture MainPictures[3] = {
    {&SprSflh6, 0, 60, 0}, {&SprSflh7, 0, 60, 0}, {&SprSflh8, 0, 60, 0}};
static constexpr ShotPicture TriplePictures[3] = {
    {&SprFlw1_3, 0, 120, -30}, {&SprFlw2_1, 0, 60, 0}, {&SprFlw3_2, 0, 60, 0}};
static constexpr ShotPicture SpreadPictures[SpreadRingCount] = {
    {&SprSflhv1, 120, 180, 0}, {&SprSflhv2, 0, 60, 0},    {&SprSflhv2, 60, 120, 0},
    {&SprSflhv2, 120, 180, 0}, {&SprSflhv2, 180, 240, 0}, {&SprSflhv2, 240, 300, 0}};

// Active records from..to-1 of a ring table.
static void DrawShotRange(const ShotRecord* table, int32_t from, int32_t to, const ShotPicture* rings) {
  for (int32_t i = from; i < to; i++) {
    const ShotRecord& shot = table[i];
    if (shot.active == 0) continue;
    const ShotPicture& p = rings[i / ShotRingSize];
    zoDraw::DrawObject(shot.x + p.dx, shot.y, *p.sprite, p.left, 0, p.right, 60);
  }
}

// The triple and spread flashes: the small one, and the large one when powered.
static void DrawSideFlash(int32_t flash, int32_t largeDy) {
  if (MuzzleFlashFlags[flash] != 1) return;
  const int32_t x = ScreenInt(Ship.x);
  const int32_t y = ScreenInt(Ship.y);
  zoDraw::DrawObject(x - 5, y - 15, SprFlhst2, 0, 0, 70, 36);
  if (Powered()) zoDraw::DrawObject(x - 32, y + largeDy, SprFlhst22, 0, 0, 124, 70);
  MuzzleFlashFlags[flash] = 0;
}

void DrawShots() {
  for (int32_t i = 2 * MissileGroupSize; i < MissileCount; i++) {
    const MissileRecord& m = Missiles[i];
    if (m.active != 0) zoDraw::DrawObject(m.x, m.y, SprRay2, 0, 0, 20, 20);
  }
  for (int32_t i = 0; i < 2 * MissileGroupSize; i++) {
    const MissileRecord& m = Missiles[i];
    if (m.active != 0) zoDraw::DrawObject(m.x - 5, m.y - 5, SprRay1, 0, 0, 30, 30);
  }

  if (MuzzleFlashFlags[FlashMain] == 1) {
    zoDraw::DrawObject(ScreenInt(Ship.x) - 5, ScreenInt(Ship.y) - 15, SprFlhst12, 0, 0, 70, 50);
    MuzzleFlashFlags[FlashMain] = 0;
  }
  DrawShotRange(MainShots, 0, MainShotCount, MainPictures);

  // The flashes go after the first record whether or not it flies: slot 0 of
  // a ring is never armed, so tying them to it would hide them for good.
  DrawShotRange(TripleShots, 0, 1, TriplePictures);
  DrawSideFlash(FlashTriple, -40);
  DrawShotRange(TripleShots, 1, TripleShotCount, TriplePictures);

  DrawShotRange(SpreadShots, 0, 1, SpreadPictures);
  DrawSideFlash(FlashSpread, 5);
  DrawShotRange(SpreadShots, 1, SpreadShotCount, SpreadPictures);
}

void DrawVolleyShots() {
  // Idle records too: they wait off screen.
  for (const VolleyShotRecord& shot : VolleyShot) zoDraw::DrawObject(shot.x, shot.y, SprFbom1, 0, 0, 80, 80);
}

int32_t CountActivePlayerShots() {
  int32_t n = 0;
  for (const ShotRecord& s : MainShots) n += s.active != 0;
  for (const ShotRecord& s : TripleShots) n += s.active != 0;
  for (const ShotRecord& s : SpreadShots) n += s.active != 0;
  for (const MissileRecord& m : Missiles) n += m.active != 0;
  for (const VolleyShotRecord& v : VolleyShot) n += v.active != 0;
  return n;
}
