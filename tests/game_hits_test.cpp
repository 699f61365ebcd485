// Hit resolution: every box at its borders (positions truncated toward zero),
// the order unit-then-boss, what a hit removes, the items and the score cap.
// Shots are given no step and missiles a phase past their last band, so the
// pass's flight moves nothing and each test knows where its projectile is.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/zoSystem.h"
#include "game/game_state.h"
#include "game/hits.h"
#include "game/resets.h"
#include "layout/layout.h"
#include "platform/headless/headless_audio.h"
#include "tests/game_fixture.h"
#include "world/sprite_handles.h"
#include "world/tables_bosses.h"
#include "world/tables_debris.h"
#include "world/tables_park.h"
#include "world/tables_powerup.h"
#include "world/tables_ship.h"
#include "world/tables_units.h"
#include "world/tables_weapons.h"

namespace {

// A power of two, so rate * Dt and each energy subtraction below come out exact in float, which
// lets the tests compare boss energies with EXPECT_EQ.
constexpr float Dt = 1.0f / 64.0f;
// Shifts x coordinates written against a field edge at 140 onto the layout's real field edge, the
// same shift the resets give the ship's start; units, bosses and items below are placed at values
// like 200 + Dx.
const int32_t Dx = Layout.FieldLeft - 140;

// The values double as indices into KindNames, so KindNames and AllKinds must keep this order.
enum Kind : int32_t { Spread, Triple, Main, Missile, Volley };
const char* const KindNames[] = {"spread", "triple", "main", "missile", "volley"};
const Kind AllKinds[] = {Spread, Triple, Main, Missile, Volley};

// Record 1: slot 1 of ring 0 (shots), group A (missiles), group 0 (volley).
constexpr int32_t Rec = 1;

// Pointers into one record of whichever table a kind uses, so the checks read position and active
// flag the same way for every kind.
struct Projectile {
  int32_t* x;
  int32_t* y;
  int32_t* active;
};

// Volley breaks out of the switch to the final return, so every kind gets a result.
Projectile Of(Kind k) {
  switch (k) {
    case Spread: return {&SpreadShots[Rec].x, &SpreadShots[Rec].y, &SpreadShots[Rec].active};
    case Triple: return {&TripleShots[Rec].x, &TripleShots[Rec].y, &TripleShots[Rec].active};
    case Main: return {&MainShots[Rec].x, &MainShots[Rec].y, &MainShots[Rec].active};
    case Missile: return {&Missiles[Rec].x, &Missiles[Rec].y, &Missiles[Rec].active};
    case Volley: break;
  }
  return {&VolleyShot[Rec].x, &VolleyShot[Rec].y, &VolleyShot[Rec].active};
}

// Overwrites record Rec with an active record at (x, y); shots get zero steps and the missile a
// phase of 1000, so the projectile holds still through the pass and the checks know where it is.
void Launch(Kind k, int32_t x, int32_t y) {
  switch (k) {
    case Spread: SpreadShots[Rec] = ShotRecord{x, y, 0, 0, 1}; break;
    case Triple: TripleShots[Rec] = ShotRecord{x, y, 0, 0, 1}; break;
    case Main: MainShots[Rec] = ShotRecord{x, y, 0, 0, 1}; break;
    case Missile: Missiles[Rec] = MissileRecord{x, y, 1000.0f, 1}; break;
    case Volley: VolleyShot[Rec] = VolleyShotRecord{x, y, -30, 1, 0.0f}; break;
  }
}

// One frame's test of the projectile: the hit pass, or the volley test that
// the volley mover runs.
void Resolve(Kind k) {
  // Only the volley's test takes a record number, so Rec here must be the record Launch filled;
  // the other kinds go through the full pass, which also visits bosses and items.
  if (k == Volley) {
    TestVolleyShotHits(Rec);
  } else {
    ResolvePlayerHits();
  }
}

// Clearing hit lets a later hit show as 1; positions are floats so the tests can place units on
// fractions and check truncation.
void PlaceUnit(int32_t j, float x, float y) {
  FormationUnit[j].x = x;
  FormationUnit[j].y = y;
  FormationUnit[j].active = 1;
  FormationUnit[j].hit = 0;
}

// Counts play requests for SndBom in the headless sound log; tests compare against a count taken
// before the action rather than rely on the log's length.
int32_t BomPlays() {
  int32_t n = 0;
  for (const plat::headless::SoundOp& op : plat::headless::SoundOps()) {
    // The comparison adds 1 for a match and 0 otherwise.
    n += op.kind == plat::headless::SoundPlay && op.slot == SndBom;
  }
  return n;
}

class GameHits : public game_test::GameTest {
 protected:
  // Tables are reset after the base setup, so each test starts with everything parked, score 0 and
  // FrameDelta at Dt.
  void SetUp() override {
    GameTest::SetUp();
    NewTables();
  }
  void TearDown() override {
    // FrameDelta is a global that NewTables sets to Dt; returning it to 0 keeps that step from
    // reaching later tests.
    FrameDelta = 0.0f;
    GameTest::TearDown();
  }
  // Everything parked or idle, bosses included; the score at 0.
  static void NewTables() {
    // Static so loops can call it again before each case; otherwise hit flags, score and moved
    // shots would carry into the next case.
    ResetBackdrop();
    ResetPlayerTables();
    ResetEnemyTables();
    Score = 0;
    HighScore = 500;
    // Boss damage is a rate times FrameDelta, as the energy checks below expect: 100 * Dt = 1.5625
    // per shot frame, 3 * Dt = 0.046875 per missile frame.
    FrameDelta = Dt;
  }
};

TEST_F(GameHits, ScoreStopsAtTheCapAndHighScoreFollows) {
  // 999999899 + 558 = 1000000457 passes the cap, so Score stops at 999999999 and the high score,
  // now below it, follows.
  Score = 999999999 - 100;
  HighScore = 500;
  AddScore(558);
  EXPECT_EQ(Score, 999999999);
  EXPECT_EQ(HighScore, 999999999);
  // At the cap further points change nothing.
  AddScore(2555);
  EXPECT_EQ(Score, 999999999);

  // Below the cap and below a higher high score, points add and the high score stays.
  Score = 10;
  HighScore = 1000;
  AddScore(5);
  EXPECT_EQ(Score, 15);
  EXPECT_EQ(HighScore, 1000);
  AddScore(985);  // level with it
  EXPECT_EQ(HighScore, 1000);
  // The high score follows only once the score passes it: 1000 + 1 = 1001.
  AddScore(1);
  EXPECT_EQ(HighScore, 1001);
}

struct UnitCase {
  float ux, uy;    // the unit's position
  int32_t px, py; // the projectile's
  bool hit;
};

TEST_F(GameHits, UnitBoxBordersForEveryProjectile) {
  const float x = static_cast<float>(200 + Dx) + 0.9f;  // truncated to 200 + Dx
  const int32_t ux = 200 + Dx;
  // Every case runs for all five kinds, so the box and the entry limit are the same for each
  // projectile.
  const UnitCase cases[] = {
      {x, 100.9f, ux - 41, 100, false},
      {x, 100.9f, ux - 40, 100, true},
      {x, 100.9f, ux + 50, 100, true},
      {x, 100.9f, ux + 51, 100, false},
      {x, 100.9f, ux, 39, false},
      {x, 100.9f, ux, 40, true},
      {x, 100.9f, ux, 150, true},
      {x, 100.9f, ux, 151, false},
      // Units still entering are out of reach until y 10.
      {x, 9.0f, ux, 9, false},
      {x, 9.9f, ux, 9, false},
      {x, 10.0f, ux, 10, true},
      // Truncation toward zero, not down: -20.5 counts as -20.
      {-20.5f, 100.0f, -61, 100, false},
      {-20.5f, 100.0f, -60, 100, true},
  };
  for (const Kind k : AllKinds) {
    for (const UnitCase& c : cases) {
      SCOPED_TRACE(std::string(KindNames[k]) + " unit (" + std::to_string(c.ux) + ", " +
                   std::to_string(c.uy) + ") at (" + std::to_string(c.px) + ", " + std::to_string(c.py) + ")");
      // Fresh tables per case, since a hit leaves the unit's flag and 100 points behind.
      NewTables();
      PlaceUnit(3, c.ux, c.uy);
      Launch(k, c.px, c.py);
      Resolve(k);
      // A unit hit is worth 100.
      EXPECT_EQ(Score, c.hit ? 100 : 0);
      EXPECT_EQ(FormationUnit[3].hit, c.hit ? 1 : 0);
      // A unit never stops a projectile.
      const Projectile p = Of(k);
      EXPECT_EQ(*p.active, 1);
      EXPECT_EQ(*p.x, c.px);
      EXPECT_EQ(*p.y, c.py);
    }
  }
}

// Unit 0 sees the shot at (+30, -20) from its corner and unit 7 at (-30, +20), both inside; unit 8
// sees it at -60, past the 40 the box reaches left.
TEST_F(GameHits, ProjectileHitsEveryUnitItIsInsideInEveryFrame) {
  const int32_t px = 250 + Dx;
  PlaceUnit(0, static_cast<float>(px - 30), 120.0f);
  PlaceUnit(7, static_cast<float>(px + 30), 80.0f);
  PlaceUnit(8, static_cast<float>(px + 60), 80.0f);  // out of reach
  Launch(Spread, px, 100);
  ResolvePlayerHits();
  EXPECT_EQ(Score, 200);
  EXPECT_EQ(FormationUnit[0].hit, 1);
  EXPECT_EQ(FormationUnit[7].hit, 1);
  EXPECT_EQ(FormationUnit[8].hit, 0);
  // A unit already marked hit is struck again in the next pass, 200 more, and the shot stays
  // active since units never stop it.
  ResolvePlayerHits();
  EXPECT_EQ(Score, 400);
  EXPECT_EQ(SpreadShots[Rec].active, 1);
}

struct BossCase {
  int32_t boss;  // 1 or 2
  Kind kind;
  int32_t dx, dy;  // projectile relative to the boss's truncated corner
  int32_t points;  // 0: no hit
};

// The cases trace each box from the boss's truncated corner: boss 1 takes shots in x +80..+300, y
// +10..+200 (Main 50, others 100) and missiles in x +80..+340 (50); boss 2 takes shots in x
// +50..+390, y +10..+200 (Main 60, others 250) and missiles in x +50..+430 (60).
TEST_F(GameHits, BossBoxBordersPointsAndDamage) {
  const BossCase cases[] = {
      {1, Spread, 79, 100, 0},   {1, Spread, 80, 100, 100},  {1, Spread, 300, 100, 100},
      {1, Spread, 301, 100, 0},  {1, Spread, 150, 9, 0},     {1, Spread, 150, 10, 100},
      {1, Spread, 150, 200, 100}, {1, Spread, 150, 201, 0},
      {1, Triple, 80, 10, 100},  {1, Triple, 301, 10, 0},
      {1, Volley, 300, 200, 100}, {1, Volley, 301, 200, 0},
      {1, Main, 80, 100, 50},    {1, Main, 300, 200, 50},    {1, Main, 301, 100, 0},
      {1, Missile, 79, 100, 0},  {1, Missile, 80, 100, 50},  {1, Missile, 340, 100, 50},
      {1, Missile, 341, 100, 0}, {1, Missile, 200, 9, 0},    {1, Missile, 200, 201, 0},
      {2, Spread, 49, 100, 0},   {2, Spread, 50, 100, 250},  {2, Spread, 390, 100, 250},
      {2, Spread, 391, 100, 0},  {2, Spread, 200, 9, 0},     {2, Spread, 200, 10, 250},
      {2, Spread, 200, 200, 250}, {2, Spread, 200, 201, 0},
      {2, Triple, 390, 200, 250}, {2, Volley, 50, 10, 250},  {2, Volley, 391, 10, 0},
      {2, Main, 50, 100, 60},    {2, Main, 390, 100, 60},    {2, Main, 391, 100, 0},
      {2, Missile, 49, 100, 0},  {2, Missile, 50, 100, 60},  {2, Missile, 430, 100, 60},
      {2, Missile, 431, 100, 0}, {2, Missile, 200, 10, 60},  {2, Missile, 200, 201, 0},
  };
  for (const BossCase& c : cases) {
    SCOPED_TRACE(std::string("boss ") + std::to_string(c.boss) + " " + KindNames[c.kind] + " at +(" +
                 std::to_string(c.dx) + ", " + std::to_string(c.dy) + ")");
    NewTables();
    BossRecord& boss = c.boss == 1 ? Stage1Boss : Stage2Boss;
    // Boss 1's corner sits at 100 + Dx and boss 2's at 70 + Dx.
    const int32_t bx = (c.boss == 1 ? 100 : 70) + Dx;
    // The fraction points away from zero so truncation toward zero lands on bx whichever sign Dx
    // gives bx; y 0.6 truncates to 0.
    boss.x = static_cast<float>(bx) + (bx < 0 ? -0.7f : 0.7f);  // truncates to bx
    boss.y = 0.6f;
    // The energy is read after the reset, so only the hit's loss is checked.
    const float energy = boss.energy;
    Launch(c.kind, bx + c.dx, c.dy);
    Resolve(c.kind);
    EXPECT_EQ(Score, c.points);
    const Projectile p = Of(c.kind);
    if (c.points == 0) {
      EXPECT_EQ(boss.energy, energy);
    } else {
      // A missile takes 3 * FrameDelta of energy and every other kind, Main included, 100 *
      // FrameDelta.
      const float rate = c.kind == Missile ? 3.0f : 100.0f;
      EXPECT_EQ(boss.energy, energy - rate * Dt);
    }
    // A shot that hits a boss is stopped and moved to (ShotGoneX, ShotGoneY); a missile, or any
    // projectile that misses, stays where Launch put it.
    if (c.points != 0 && c.kind != Missile) {
      EXPECT_EQ(*p.active, 0);
      EXPECT_EQ(*p.x, ShotGoneX);
      EXPECT_EQ(*p.y, ShotGoneY);
    } else {
      EXPECT_EQ(*p.active, 1);
      EXPECT_EQ(*p.x, bx + c.dx);
      EXPECT_EQ(*p.y, c.dy);
    }
  }
}

struct DescentCase {
  float y;
  bool hittable;
};

TEST_F(GameHits, BossDescendingAboveTheScreenTopCannotBeHit) {
  // The guard compares the truncated y, like every box: -0.5 already counts as 0.
  const DescentCase cases[] = {{-50.0f, false}, {-1.0f, false}, {-0.5f, true}, {0.0f, true}};
  // Shot and missile are both fired at each boss; a hittable boss pays 100 + 50 or 250 + 60 and
  // stops the shot.
  for (const int32_t b : {1, 2}) {
    for (const DescentCase& c : cases) {
      SCOPED_TRACE(std::to_string(b) + " at y " + std::to_string(c.y));
      NewTables();
      BossRecord& boss = b == 1 ? Stage1Boss : Stage2Boss;
      // At x + 150 the projectiles lie inside either boss's shot and missile ranges, so only the y
      // guard decides.
      boss.x = static_cast<float>(100 + Dx);
      boss.y = c.y;
      // Inside the box that a boss at this y would have.
      const int32_t py = static_cast<int32_t>(c.y) + 10;
      Launch(Spread, 100 + Dx + 150, py);
      Launch(Missile, 100 + Dx + 150, py);
      ResolvePlayerHits();
      const int32_t points = b == 1 ? 100 + 50 : 250 + 60;
      EXPECT_EQ(Score, c.hittable ? points : 0);
      // An unhittable boss also leaves the shot flying.
      EXPECT_EQ(SpreadShots[Rec].active, c.hittable ? 0 : 1);
    }
  }
}

// The shot sits at (+150, +100) from boss 1's corner, inside its box, and exactly on unit 0's
// corner; units are tested first, so the unit scores 100 even though the boss then stops the shot,
// and the boss adds 100, or 50 for Main.
TEST_F(GameHits, ShotInAUnitAndTheBossScoresBothAndIsStoppedByTheBoss) {
  const int32_t bx = 100 + Dx;
  for (const Kind k : {Spread, Main, Volley}) {
    SCOPED_TRACE(KindNames[k]);
    NewTables();
    Stage1Boss.x = static_cast<float>(bx);
    Stage1Boss.y = 0.0f;
    PlaceUnit(0, static_cast<float>(bx + 150), 100.0f);
    Launch(k, bx + 150, 100);
    Resolve(k);
    EXPECT_EQ(Score, 100 + (k == Main ? 50 : 100));
    EXPECT_EQ(FormationUnit[0].hit, 1);
    // Every kind here costs the boss 100 * Dt, Main included.
    EXPECT_EQ(Stage1Boss.energy, Stage1BossEnergy - 100.0f * Dt);
    EXPECT_EQ(*Of(k).active, 0);
    EXPECT_EQ(*Of(k).x, ShotGoneX);
    // Gone, it hits nothing more.
    Resolve(k);
    EXPECT_EQ(Score, 100 + (k == Main ? 50 : 100));
  }
}

// The bosses share a corner; the shot is stopped by boss 1, so boss 2 is tested after boss 1 and
// sees only projectiles still active.
TEST_F(GameHits, ShotStoppedByTheFirstBossNeverReachesTheSecond) {
  const int32_t bx = 100 + Dx;
  Stage1Boss.x = Stage2Boss.x = static_cast<float>(bx);
  Stage1Boss.y = Stage2Boss.y = 0.0f;
  Launch(Spread, bx + 150, 100);
  Launch(Missile, bx + 150, 100);
  ResolvePlayerHits();
  // The shot scores on boss 1 only; the missile flies on through both.
  EXPECT_EQ(Score, 100 + 50 + 60);
  // Boss 1 loses the shot's and the missile's share in the same pass.
  EXPECT_EQ(Stage1Boss.energy, Stage1BossEnergy - 100.0f * Dt - 3.0f * Dt);
  EXPECT_EQ(Stage2Boss.energy, Stage2BossEnergy - 3.0f * Dt);
  EXPECT_EQ(SpreadShots[Rec].active, 0);
  EXPECT_EQ(Missiles[Rec].active, 1);
}

// The missile sits at (+200, +150) from boss 1's corner, inside its box, and keeps that place
// across frames.
TEST_F(GameHits, MissileInsideTheBossScoresAndWearsItDownEveryFrame) {
  const int32_t bx = 100 + Dx;
  Stage1Boss.x = static_cast<float>(bx);
  Stage1Boss.y = 0.0f;
  Launch(Missile, bx + 200, 150);
  float energy = Stage1BossEnergy;
  for (int32_t frame = 1; frame <= 3; frame++) {
    SCOPED_TRACE(frame);
    ResolvePlayerHits();
    // The expected energy is built one 3 * Dt step per frame, the same way the pass subtracts, so
    // float rounding matches.
    energy = energy - 3.0f * Dt;
    EXPECT_EQ(Score, 50 * frame);
    EXPECT_EQ(Stage1Boss.energy, energy);
    EXPECT_EQ(Missiles[Rec].active, 1);
    EXPECT_EQ(Missiles[Rec].x, bx + 200);
    EXPECT_EQ(Missiles[Rec].y, 150);
    // The hit throws debris from the missile's own row.
    EXPECT_EQ(Stage1HitDebris[Rec][0].active, 1);
    // The row's first piece starts 23 right of the missile's x in every frame.
    EXPECT_EQ(Stage1HitDebris[Rec][0].x, static_cast<float>(bx + 200 + 23));
  }
}

struct ItemCase {
  float iy;          // the item's y
  int32_t dx, dy;    // the ship relative to the item's truncated corner
  bool taken;
};

// The cases trace the pick-up box: the ship's truncated position within 60 of the item's truncated
// corner on each axis, borders included, and the item's truncated y above 50; 50.9 truncates to 50
// and is not yet taken, 51 is.
TEST_F(GameHits, PowerUpBoxAndItsEntryLine) {
  const ItemCase cases[] = {
      {50.0f, 0, 0, false},   {50.9f, 0, 0, false},    {51.0f, 0, 0, true},
      {200.5f, -61, 0, false}, {200.5f, -60, 0, true},  {200.5f, 60, 0, true},
      {200.5f, 61, 0, false},  {200.5f, 0, -61, false}, {200.5f, 0, -60, true},
      {200.5f, 0, 60, true},   {200.5f, 0, 61, false},
  };
  const int32_t ix = 230 + Dx;
  for (const ItemCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.iy) + " ship at +(" + std::to_string(c.dx) + ", " + std::to_string(c.dy) + ")");
    NewTables();
    const int32_t plays = BomPlays();
    PowerUpItem = PowerUpRecord{static_cast<float>(ix) + 0.5f, c.iy, 150.0f, 1, 0};
    // The 0.9 truncates away, so the ship sits exactly dx, dy from the item's truncated corner.
    Ship.x = static_cast<float>(ix + c.dx) + 0.9f;
    Ship.y = static_cast<float>(static_cast<int32_t>(c.iy) + c.dy) + 0.9f;
    ResolvePlayerHits();
    EXPECT_EQ(PowerUpItem.collected, c.taken ? 1 : 0);
    // A pick-up pays 2555 and plays SndBom once.
    EXPECT_EQ(Score, c.taken ? 2555 : 0);
    EXPECT_EQ(BomPlays() - plays, c.taken ? 1 : 0);
  }
  // An item that is not falling is never collected.
  NewTables();
  PowerUpItem = PowerUpRecord{static_cast<float>(ix), 200.0f, 0.0f, 0, 0};
  Ship.x = static_cast<float>(ix);
  Ship.y = 200.0f;
  ResolvePlayerHits();
  EXPECT_EQ(PowerUpItem.collected, 0);
  EXPECT_EQ(Score, 0);
}

// Unit items reach 60 above the item but only 40 below, 60 to either side, and are reachable once
// their truncated y is -10 or more: -10.5 truncates to -10 and counts, -11 does not.
TEST_F(GameHits, UnitItemBoxReachesFurtherAboveThanBelow) {
  const ItemCase cases[] = {
      {-11.0f, 0, 0, false},   {-10.5f, 0, 0, true},    {-10.0f, 0, 0, true},
      {200.5f, 0, -61, false}, {200.5f, 0, -60, true},  {200.5f, 0, 40, true},
      {200.5f, 0, 41, false},  {200.5f, -61, 0, false}, {200.5f, -60, 0, true},
      {200.5f, 60, 0, true},   {200.5f, 61, 0, false},
  };
  const int32_t ix = 230 + Dx;
  for (const ItemCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.iy) + " ship at +(" + std::to_string(c.dx) + ", " + std::to_string(c.dy) + ")");
    NewTables();
    const int32_t plays = BomPlays();
    UnitItem[5].x = static_cast<float>(ix) + 0.5f;
    UnitItem[5].y = c.iy;
    UnitItem[5].falling = 1;
    Ship.x = static_cast<float>(ix + c.dx) + 0.9f;
    // For a negative y the fraction is subtracted, so truncation toward zero still lands on the
    // integer: iy -10.5 gives -10 - 0.9 = -10.9, which truncates to -10.
    Ship.y = static_cast<float>(static_cast<int32_t>(c.iy) + c.dy) + (c.iy < 0 ? -0.9f : 0.9f);
    ResolvePlayerHits();
    EXPECT_EQ(UnitItem[5].taken, c.taken ? 1 : 0);
    // A unit item pays 558.
    EXPECT_EQ(Score, c.taken ? 558 : 0);
    EXPECT_EQ(BomPlays() - plays, c.taken ? 1 : 0);
  }
}

// The ship is (+10, +10) from every item's corner while down and recovering; the taken and
// collected flags do not stop the second pass paying again: 2 * (2555 + 558 + 558) = 7342, with
// one sound for each of the six pick-ups.
TEST_F(GameHits, ItemsPayInEveryFrameAlsoWhileTheShipIsDown) {
  const int32_t ix = 230 + Dx;
  UnitItem[2].x = UnitItem[4].x = static_cast<float>(ix);
  UnitItem[2].y = UnitItem[4].y = 300.0f;
  PowerUpItem = PowerUpRecord{static_cast<float>(ix), 300.0f, 150.0f, 1, 0};
  Ship.x = static_cast<float>(ix + 10);
  Ship.y = 310.0f;
  ShipAlive = 0;
  ShipRecovering = 1;
  const int32_t plays = BomPlays();
  ResolvePlayerHits();
  ResolvePlayerHits();
  EXPECT_EQ(Score, 2 * (2555 + 558 + 558));
  EXPECT_EQ(BomPlays() - plays, 6);
  EXPECT_EQ(UnitItem[2].taken, 1);
  EXPECT_EQ(UnitItem[4].taken, 1);
  EXPECT_EQ(PowerUpItem.collected, 1);
}

// Indices below zero, at the table size and far beyond it touch no table: no sound, no score, no
// flag set.
TEST_F(GameHits, RecordNumbersOutsideTheTablesDoNothing) {
  const int32_t plays = BomPlays();
  for (const int32_t i : {-1, FormationUnitCount, 1 << 30}) {
    MarkUnitHit(i);
    TakeUnitItem(i);
  }
  // -2147483647 - 1 spells the lowest int32_t, since 2147483648 as a literal does not fit an int.
  for (const int32_t i : {-1, VolleyShotCount, -2147483647 - 1}) TestVolleyShotHits(i);
  EXPECT_EQ(BomPlays(), plays);
  EXPECT_EQ(Score, 0);
  for (const FormationUnitRecord& u : FormationUnit) EXPECT_EQ(u.hit, 0);
  for (const UnitItemRecord& it : UnitItem) EXPECT_EQ(it.taken, 0);
}

}  // namespace
