#include "game/units.h"

#include <cmath>

#include "engine/game_rand.h"
#include "engine/zoDraw.h"
#include "engine/zoSound.h"
#include "engine/zoSystem.h"
#include "layout/layout.h"
#include "patterns/pool_core.h"
#include "world/sprite_handles.h"
#include "world/tables_park.h"
#include "world/tables_ship.h"
#include "world/tables_units.h"

namespace {

bool ValidSlot(int32_t unit) { return unit >= 0 && unit < FormationUnitCount; }

// ---- Movement ----------------------------------------------------------------

// Inside [from, to] a banded pattern takes these speeds; between bands it keeps
// the last ones.
struct PhaseBand {
  float from, to;
  float vy, vx;
};

// Widening curve: only the sideways speed changes, the fall is fixed.
const PhaseBand CurveBands[] = {
    {0, 20, 0, 10},     {21, 40, 0, 15},    {41, 60, 0, 20},
    {61, 80, 0, 30},    {81, 100, 0, 40},   {101, 120, 0, 70},
    {121, 140, 0, 120}, {141, 160, 0, 160}, {161, 380, 0, 180},
};

// Dive and veer: a steady dive that swings sideways, then a sideways drift.
const PhaseBand DiveBands[] = {
    {0, 10, 220, 0},    {11, 20, 220, 40},  {21, 30, 220, 110}, {31, 40, 220, 160},
    {41, 50, 220, 210}, {51, 60, 220, 255}, {61, 70, 220, 310}, {71, 80, 220, 240},
    {81, 90, 220, 180}, {91, 200, 0, 90},
};

// Swoop and climb back: dives, turns and climbs away the other way.
const PhaseBand SwoopBands[] = {
    {0, 10, 320, 0},       {11, 20, 280, 40},     {21, 30, 260, 110},    {31, 40, 240, 160},
    {41, 50, 220, 180},    {51, 60, 220, 200},    {61, 70, 220, 220},    {71, 80, 220, 200},
    {81, 90, 120, 180},    {91, 100, 0, 90},      {101, 110, -90, 0},    {111, 120, -130, -30},
    {121, 130, -160, -60}, {131, 140, -190, -90}, {141, 150, -220, -180}, {151, 260, -220, -240},
};

template <typename T, int N>
constexpr int32_t CountOf(const T (&)[N]) {
  return N;
}

enum : int32_t { MoveFall, MoveFollow, MoveZigzag, MoveBanded, MoveCircle };

struct UnitPattern {
  int32_t motion;
  float side;       // +1 right / clockwise, -1 the mirror
  float phaseRate;  // phase per second (banded patterns)
  float wrapAt;     // the phase returns to 0 from here on
  float fixedFall;  // px/s; 0: the unit falls at its vy
  bool setsVy;
  const PhaseBand* bands;
  int32_t bandCount;
};

// One row per pattern number.
const UnitPattern Patterns[] = {
    {MoveFall, 1, 0, 0, 0, false, nullptr, 0},
    {MoveFollow, 1, 0, 0, 0, false, nullptr, 0},
    {MoveZigzag, 1, 10, 41, 0, false, nullptr, 0},
    {MoveBanded, 1, 10, 381, 120, false, CurveBands, CountOf(CurveBands)},
    {MoveBanded, -1, 10, 381, 120, false, CurveBands, CountOf(CurveBands)},
    {MoveBanded, 1, 40, 201, 0, true, DiveBands, CountOf(DiveBands)},
    {MoveBanded, -1, 40, 201, 0, true, DiveBands, CountOf(DiveBands)},
    {MoveBanded, 1, 80, 261, 0, true, SwoopBands, CountOf(SwoopBands)},
    {MoveBanded, -1, 80, 261, 0, true, SwoopBands, CountOf(SwoopBands)},
    {MoveCircle, 1, 0, 0, 0, false, nullptr, 0},
    {MoveCircle, -1, 0, 0, 0, false, nullptr, 0},
};
constexpr int32_t PatternCount = CountOf(Patterns);

constexpr float FollowSpeed = 50.0f;
constexpr float CirclingSpeed = 170.0f;
// One degree per frame whatever the frame time: a turn takes 360 frames.
constexpr float CircleStep = 0.0174533f;
constexpr float FullTurn = 6.2831855f;

void MoveInBands(FormationUnitRecord& u, const UnitPattern& p, float dt) {
  const float fall = p.fixedFall != 0.0f ? p.fixedFall : u.vy;
  u.y = u.y + fall * dt;
  u.x = u.x + p.side * (u.vx * dt);
  u.phase = u.phase + p.phaseRate * dt;
  for (int32_t b = 0; b < p.bandCount; b++) {
    const PhaseBand& band = p.bands[b];
    if (u.phase < band.from || u.phase > band.to) continue;
    if (p.setsVy) u.vy = band.vy;
    u.vx = band.vx;
    break;
  }
  if (u.phase >= p.wrapAt) u.phase = 0.0f;
}

void MoveCircling(FormationUnitRecord& u, float side, float dt) {
  // The speed of the slot's previous use carries the first frame after a spawn.
  const float s = static_cast<float>(std::sin(static_cast<double>(u.angle)));
  const float c = static_cast<float>(std::cos(static_cast<double>(u.angle)));
  u.y = u.y + side * (s * u.circlingSpeed * dt);
  u.x = u.x - side * (c * u.circlingSpeed * dt);
  u.circlingSpeed = CirclingSpeed;
  u.angle = u.angle + side * CircleStep;
  if (side * u.angle >= FullTurn) u.angle = side * CircleStep;
}

void MoveByPattern(FormationUnitRecord& u, const UnitPattern& p) {
  const float dt = FrameDelta;
  switch (p.motion) {
    case MoveFall:
      u.y = u.y + u.vy * dt;
      break;
    case MoveFollow:
      u.y = u.y + u.vy * dt;
      u.x = u.x + u.vx * dt;
      if (u.x > Ship.x) u.vx = -FollowSpeed;
      if (u.x < Ship.x) u.vx = FollowSpeed;
      break;
    case MoveZigzag:
      u.y = u.y + u.vy * dt;
      u.phase = u.phase + p.phaseRate * dt;
      // Both halves include 20, so that frame goes right and back.
      if (u.phase >= 0.0f && u.phase <= 20.0f) u.x = u.x + u.vx * dt;
      if (u.phase >= 20.0f && u.phase <= 40.0f) u.x = u.x - u.vx * dt;
      if (u.phase >= p.wrapAt) u.phase = 0.0f;
      break;
    case MoveBanded:
      MoveInBands(u, p, dt);
      break;
    case MoveCircle:
      MoveCircling(u, p.side, dt);
      break;
  }
}

void ParkUnit(FormationUnitRecord& u) {
  u.active = 0;
  u.x = ParkX;
  u.y = ParkY;
}

// ---- Drawing -----------------------------------------------------------------

// Thruster flames: sheets of 20 frames of 20x70.
constexpr int32_t FlameWidth = 20;
constexpr int32_t FlameHeight = 70;
constexpr int32_t FlameFrames = 20;

struct Offset {
  int32_t x, y;
};

struct UnitLook {
  const SpriteHandle* picture;
  int32_t width, height;
  Offset at;                    // picture's top-left from the unit's point
  const SpriteHandle* flames;   // null: no thrusters
  int32_t flameCount;
  Offset flame[2];
};

// One row per unit kind.
const UnitLook Looks[] = {
    {&SprSzak1, 60, 60, {5, 10}, nullptr, 0, {}},
    {&SprSzak2, 70, 80, {0, 0}, &SprZfire1, 1, {{25, -40}}},
    {&SprSzak3, 80, 80, {0, 0}, &SprZfire2, 2, {{5, -54}, {55, -54}}},
    {&SprSzak4, 80, 80, {0, 0}, &SprZfire2, 2, {{17, -38}, {43, -38}}},
    {&SprSzak5, 80, 80, {0, 0}, &SprZfire2, 2, {{12, -42}, {48, -42}}},
    {&SprSzak6, 80, 80, {0, 0}, nullptr, 0, {}},
    {&SprSzak6, 80, 80, {0, 0}, nullptr, 0, {}},
    {&SprSzak7, 240, 300, {-80, -110}, &SprZfire2, 2, {{0, -115}, {60, -115}}},
    {&SprSzak8, 240, 300, {-80, -110}, &SprZfire2, 2, {{0, -115}, {60, -115}}},
    {&SprSzak9, 240, 300, {-80, -110}, &SprZfire2, 2, {{0, -115}, {60, -115}}},
    {&SprSzak10, 240, 440, {-80, -180}, &SprZfire2, 2, {{-10, -185}, {70, -185}}},
};
constexpr int32_t KindCount = CountOf(Looks);
static_assert(KindCount == PatternCount, "kinds and patterns both run 0..10");

void DrawAt(float x, float y, Offset at, SpriteHandle sprite, int32_t left, int32_t width,
            int32_t height) {
  zoDraw::DrawObject(ScreenInt(x + static_cast<float>(at.x)), ScreenInt(y + static_cast<float>(at.y)),
                     sprite, left, 0, left + width, height);
}

void DrawUnitLook(FormationUnitRecord& u, const UnitLook& look) {
  for (int32_t k = 0; k < look.flameCount; k++) {
    DrawAt(u.x, u.y, look.flame[k], *look.flames, u.thrusterFrame * FlameWidth, FlameWidth,
           FlameHeight);
  }
  DrawAt(u.x, u.y, look.at, *look.picture, 0, look.width, look.height);
  if (look.flameCount > 0) u.thrusterFrame = u.thrusterFrame + 1 >= FlameFrames ? 0 : u.thrusterFrame + 1;
}

// An explosion piece sits at (x0 + kx f, y0 + ky f) from the unit's point in
// explosion frame f; every piece shows frame f of its 10-frame sheet.
struct BlastPiece {
  const SpriteHandle* sheet;
  int32_t size;  // square frames
  int32_t x0, kx, y0, ky;
};

constexpr int32_t BlastFrames = 10;
constexpr int32_t BlastPieceMax = 7;

struct BlastLook {
  int32_t count;
  BlastPiece pieces[BlastPieceMax];
};

#define BIG3 &SprZbak3b, 80
#define BIG2 &SprZbak2b, 80
#define SMALL6 &SprZbak6b, 40
// One row per explosion type, pieces in drawing order.
const BlastLook Blasts[] = {
    {5, {{BIG3, 0, 0, 0, 0}, {BIG3, 20, -6, 20, -6}, {BIG3, 20, 6, 20, 2}, {BIG3, 20, -6, 20, 6},
         {BIG3, 20, 1, 20, -6}}},
    {5, {{BIG3, 0, 0, 0, 0}, {BIG3, 20, -6, 20, -6}, {BIG3, 20, 6, 20, 2}, {BIG3, 20, -6, 20, 6},
         {BIG3, 20, 1, 20, -6}}},
    {7, {{BIG2, 0, 0, 0, 0}, {SMALL6, 20, -4, 20, -6}, {SMALL6, 20, 1, 20, 7},
         {SMALL6, 20, 7, 20, -1}, {SMALL6, 20, -6, 20, 3}, {SMALL6, 20, -7, 20, -6},
         {SMALL6, 20, 5, 20, -8}}},
    {6, {{BIG2, 20, 6, 20, -1}, {BIG2, 20, 6, 20, 6}, {BIG2, 20, -6, 20, 4}, {BIG2, 20, 2, 20, -6},
         {BIG2, 0, 0, 0, 0}, {BIG2, 20, -6, 20, -6}}},
};
#undef BIG3
#undef BIG2
#undef SMALL6
constexpr int32_t BlastTypeCount = CountOf(Blasts);

void DrawBlast(const FormationUnitRecord& u) {
  if (u.explosionType < 0 || u.explosionType >= BlastTypeCount) return;
  const BlastLook& blast = Blasts[u.explosionType];
  const int32_t f = u.explosionFrame;
  for (int32_t k = 0; k < blast.count; k++) {
    const BlastPiece& p = blast.pieces[k];
    DrawAt(u.x, u.y, Offset{p.x0 + p.kx * f, p.y0 + p.ky * f}, *p.sheet, f * p.size, p.size, p.size);
  }
}

// An explosion or a pick-up flash plays its frames twice: advances the frame,
// counts the loops, and says when the second loop is over (both counters back
// at 0).
bool AdvanceTwoLoops(int32_t& frame, int32_t& loops, int32_t frames) {
  frame += 1;
  if (frame >= frames) {
    frame = 0;
    loops += 1;
  }
  if (loops <= 1) return false;
  frame = 0;
  loops = 0;
  return true;
}

// The explosion runs two loops of its ten frames, the sound opening each.
void RunExplosion(int32_t unit) {
  FormationUnitRecord& u = FormationUnit[unit];
  DrawBlast(u);
  DropUnitItem(unit);
  // A pattern that sets its own speeds keeps the burning unit moving.
  u.vx = 0.0f;
  u.vy = 0.0f;
  if (u.explosionFrame == 0) zoSound::Play(SndBom, -1);
  if (AdvanceTwoLoops(u.explosionFrame, u.explosionLoops, BlastFrames)) {
    u.hit = 0;
    ParkUnit(u);
  }
}

// ---- Items -------------------------------------------------------------------

constexpr float ItemDropOffset = 20.0f;  // from the unit's point
constexpr int32_t CoinSize = 30;
constexpr int32_t FlashSize = 80;
constexpr int32_t FlashFrames = 10;
constexpr Offset FlashAt = {-25, -25};  // the flash centred on the coin

void ParkItem(UnitItemRecord& item) {
  item.falling = 0;
  item.x = ParkX;
  item.y = ParkY;
}

}  // namespace

void SpawnFormationUnit(int32_t unit, int32_t, int32_t height) {
  if (!ValidSlot(unit)) return;
  FormationUnitRecord& u = FormationUnit[unit];
  if (u.active != 0) return;
  u.x = static_cast<float>(Layout.FieldLeft + GameRand() % 290);
  u.y = static_cast<float>(-height);
  u.explosionType = GameRand() % 4;
  u.vy = static_cast<float>(70 + GameRand() % 70);
  u.vx = static_cast<float>(20 + GameRand() % 20);
  u.active = 1;
  u.hit = 0;
  u.explosionFrame = 0;
  // A unit parked off screen mid-explosion left its loop count behind.
  u.explosionLoops = 0;
  u.thrusterFrame = 0;
  u.phase = 0.0f;
  u.angle = 0.0f;
}

void MoveFormationUnit(int32_t unit, int32_t pattern, int32_t marginX, int32_t marginY) {
  if (!ValidSlot(unit)) return;
  FormationUnitRecord& u = FormationUnit[unit];
  if (u.active != 0 && pattern >= 0 && pattern < PatternCount) MoveByPattern(u, Patterns[pattern]);

  // Tested for every unit: an idle one is simply parked again.
  const float mx = static_cast<float>(marginX);
  const float my = static_cast<float>(marginY);
  if (u.x + mx < 0.0f || u.x > static_cast<float>(Layout.ScreenWidth) || u.y + my < 0.0f ||
      u.y > static_cast<float>(Layout.ScreenHeight) + my) {
    ParkUnit(u);
  }
}

void DrawFormationUnit(int32_t unit, int32_t kind) {
  if (!ValidSlot(unit)) return;
  FormationUnitRecord& u = FormationUnit[unit];
  if (u.hit != 0) {
    RunExplosion(unit);
    return;
  }
  // Parked units are drawn too; the clip takes them away.
  if (kind >= 0 && kind < KindCount) DrawUnitLook(u, Looks[kind]);
}

void DropUnitItem(int32_t unit) {
  if (!ValidSlot(unit)) return;
  UnitItemRecord& item = UnitItem[unit];
  // One item per explosion: the later frames find it falling.
  if (item.falling != 0) return;
  item.x = FormationUnit[unit].x + ItemDropOffset;
  item.y = FormationUnit[unit].y + ItemDropOffset;
  item.falling = 1;
  item.taken = 0;
  item.flashFrame = 0;
  // An item parked mid-flash left its loop count behind.
  item.flashLoops = 0;
  item.fallSpeed = static_cast<float>(110 + GameRand() % 160);
}

void DrawUnitItem(int32_t unit) {
  if (!ValidSlot(unit)) return;
  UnitItemRecord& item = UnitItem[unit];
  if (item.taken == 0) {
    DrawAt(item.x, item.y, Offset{0, 0}, SprCoin1, 0, CoinSize, CoinSize);
    return;
  }
  DrawAt(item.x, item.y, FlashAt, SprCoinbk1, item.flashFrame * FlashSize, FlashSize, FlashSize);
  if (AdvanceTwoLoops(item.flashFrame, item.flashLoops, FlashFrames)) {
    item.taken = 0;
    ParkItem(item);
  }
}

void MoveUnitItem(int32_t unit) {
  if (!ValidSlot(unit)) return;
  UnitItemRecord& item = UnitItem[unit];
  // A flashing item keeps falling.
  if (item.falling != 0) item.y = item.y + item.fallSpeed * FrameDelta;
  if (item.y > static_cast<float>(Layout.ScreenHeight)) ParkItem(item);
}

int32_t CountActiveFormationUnits() {
  int32_t n = 0;
  for (const FormationUnitRecord& u : FormationUnit) n += u.active != 0;
  return n;
}
