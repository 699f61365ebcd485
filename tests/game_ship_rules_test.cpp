// Rules of the ship and its weapons that only show over several frames or in
// a whole stage frame: a held key never re-arms a record still flying, every
// frame of a death sequence takes the power away, a mouse-steered ship knows no
// limits while stage 1 holds MoveShip back, and the hit pass tests each
// projectile where its move of the frame has taken it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/zoSystem.h"
#include "game/game_state.h"
#include "game/hits.h"
#include "game/powerup.h"
#include "game/resets.h"
#include "game/shell.h"
#include "game/ship.h"
#include "game/states.h"
#include "layout/layout.h"
#include "platform/plat_window.h"
#include "tests/game_fixture.h"
#include "world/tables_bosses.h"
#include "world/tables_powerup.h"
#include "world/tables_ship.h"
#include "world/tables_units.h"
#include "world/tables_weapons.h"

namespace {

const int32_t Dx = Layout.FieldLeft - 140;
const int32_t Dy = Layout.ExtraHeight;

constexpr int32_t VkC = 67, VkV = 86, VkB = 66, VkN = 78, VkM = 77;

class ShipRules : public game_test::NewGameTest {
 protected:
  void SetUp() override {
    NewGameTest::SetUp();
    FrameDelta = 1.0f / 64.0f;
    Ship.x = static_cast<float>(290 + Dx);
    Ship.y = static_cast<float>(300 + Dy);
  }
  // A key message taken from the queue, as the main loop takes it.
  static void Key(int32_t vk, bool down) {
    plat::PostMessage(plat::Message{down ? plat::MsgKeyDown : plat::MsgKeyUp, vk, 0, 0});
    plat::Message m;
    ASSERT_TRUE(plat::PeekMessage(&m));
  }
};

// Every weapon record as (x, y, active and what it flies by), for comparing
// all five tables between two moments.
std::vector<std::string> WeaponRecords() {
  std::vector<std::string> out;
  const auto shots = [&out](const char* table, const ShotRecord* r, int32_t count) {
    for (int32_t i = 0; i < count; i++) {
      out.push_back(std::string(table) + "[" + std::to_string(i) + "] " + std::to_string(r[i].x) + "," +
                    std::to_string(r[i].y) + " step " + std::to_string(r[i].xStep) + "," +
                    std::to_string(r[i].yStep) + " active " + std::to_string(r[i].active));
    }
  };
  shots("main", MainShots, MainShotCount);
  shots("triple", TripleShots, TripleShotCount);
  shots("spread", SpreadShots, SpreadShotCount);
  for (int32_t i = 0; i < MissileCount; i++) {
    const MissileRecord& m = Missiles[i];
    out.push_back("missile[" + std::to_string(i) + "] " + std::to_string(m.x) + "," + std::to_string(m.y) +
                  " phase " + std::to_string(m.phase) + " active " + std::to_string(m.active));
  }
  for (int32_t i = 0; i < VolleyShotCount; i++) {
    const VolleyShotRecord& v = VolleyShot[i];
    out.push_back("volley[" + std::to_string(i) + "] " + std::to_string(v.x) + "," + std::to_string(v.y) +
                  " speed " + std::to_string(v.speed) + " angle " + std::to_string(v.angle) + " active " +
                  std::to_string(v.active));
  }
  return out;
}

int32_t ActiveWeaponRecords() {
  int32_t n = 0;
  for (const ShotRecord& s : MainShots) n += s.active;
  for (const ShotRecord& s : TripleShots) n += s.active;
  for (const ShotRecord& s : SpreadShots) n += s.active;
  for (const MissileRecord& m : Missiles) n += m.active;
  for (const VolleyShotRecord& v : VolleyShot) n += v.active;
  return n;
}

// Nothing moves the projectiles here, so after one whole launcher cycle every
// record the key can arm is still flying; a second cycle, with the ship
// elsewhere, must leave every one of them as it was.
TEST_F(ShipRules, AHeldKeyNeverRearmsARecordStillFlying) {
  struct Case {
    const char* name;
    int32_t vk;
    int32_t cycle;  // launcher calls, one per frame while held
    int32_t armed;  // records flying after the first cycle, powered
  };
  const Case cases[] = {
      {"C", VkC, 100, 3 * 25},      {"V", VkV, 100, 3 * 25},  {"B", VkB, 100, 6 * 25},
      {"N", VkN, 147, 4 * 49},      {"M", VkM, 48, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetPlayerTables();
    PoweredShotsFlag = FastShotsFlag = 1;
    Ship.x = static_cast<float>(290 + Dx);
    Ship.y = static_cast<float>(300 + Dy);
    Key(c.vk, true);
    MoveShip();  // the press frame fires nothing
    for (int32_t frame = 0; frame < c.cycle; frame++) MoveShip();
    ASSERT_EQ(ActiveWeaponRecords(), c.armed);
    const std::vector<std::string> before = WeaponRecords();

    Ship.x += 40.0f;
    Ship.y -= 30.0f;
    for (int32_t frame = 0; frame < c.cycle; frame++) MoveShip();
    const std::vector<std::string> after = WeaponRecords();
    for (size_t i = 0; i < before.size(); i++) ASSERT_EQ(after[i], before[i]);
    Key(c.vk, false);
    MoveShip();
    MoveShip();
  }
}

// The item is taken by the hit pass after a frame is shown and powers the ship
// in the next frame's UpdatePowerUp, before UpdateShip; every frame of the
// death sequence, its 50th too, takes the power away again.
TEST_F(ShipRules, APowerUpTakenDuringTheDeathSequenceIsLost) {
  struct Case {
    int32_t takenAfterFrame;  // of the sequence, 1..50; 51 is the first recovery frame
    bool powered;             // at the end
  };
  const Case cases[] = {{1, false}, {2, false}, {25, false}, {48, false}, {49, false}, {50, true}, {51, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.takenAfterFrame);
    ResetPlayerTables();
    PoweredShotsFlag = FastShotsFlag = 0;
    ShipAlive = 0;  // a bullet's hit
    for (int32_t frame = 1; frame <= 53; frame++) {
      UpdatePowerUp();
      UpdateShip();
      if (frame <= 50) {
        ASSERT_EQ(PoweredShotsFlag, 0) << "frame " << frame;
        ASSERT_EQ(FastShotsFlag, 0) << "frame " << frame;
      }
      if (frame == c.takenAfterFrame) TakePowerUp();
    }
    EXPECT_EQ(ShipRecovering, 1);
    EXPECT_EQ(PoweredShotsFlag, c.powered ? 1 : 0);
    EXPECT_EQ(FastShotsFlag, c.powered ? 1 : 0);
  }
}

// Stage 1 runs MoveShip, which alone applies the flying limits, only from
// clock 150: before that a mouse-steered ship sits wherever the cursor puts it.
TEST_F(ShipRules, BeforeClock150AMouseSteeredShipFollowsTheCursorWithoutLimits) {
  const int32_t w = Layout.ScreenWidth, h = Layout.ScreenHeight;
  struct Case {
    const char* name;
    int32_t state;
    float clock;         // before the frame; the frame adds 20 or 18 x 1/64
    int32_t mx, my;      // cursor
    float x, y;          // the ship after the frame
  };
  const Case cases[] = {
      {"stage 1 at the start, top-left", StateStage1, 0.0f, 0, 0, -30.0f, -30.0f},
      {"stage 1 before 150, bottom-right", StateStage1, 149.0f, w - 1, h - 1, static_cast<float>(w - 31),
       static_cast<float>(h - 31)},
      {"stage 1 before 150, inside", StateStage1, 100.0f, 250 + Dx, 200 + Dy, static_cast<float>(220 + Dx),
       static_cast<float>(170 + Dy)},
      {"stage 1 at 150, top-left", StateStage1, 149.9f, 0, 0, static_cast<float>(140 + Dx),
       static_cast<float>(100 + Dy)},
      {"stage 1 at 150, bottom-right", StateStage1, 149.9f, w - 1, h - 1, static_cast<float>(440 + Dx),
       static_cast<float>(420 + Dy)},
      {"stage 2 from its start", StateStage2, 0.0f, 0, 0, static_cast<float>(140 + Dx),
       static_cast<float>(100 + Dy)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetPlayerTables();
    ResetEnemyTables();
    SteeringMode = SteeringMouse;
    MouseState.x = c.mx;
    MouseState.y = c.my;
    Ship.x = static_cast<float>(290 + Dx);
    Ship.y = static_cast<float>(300 + Dy);
    SetGameState(c.state);
    PreviousState = c.state;
    StateEntered = 0;
    PauseFlag = 0;
    StageClock = c.clock;
    if (c.state == StateStage1) {
      RunStage1();
    } else {
      RunStage2();
    }
    EXPECT_EQ(Ship.x, c.x);
    EXPECT_EQ(Ship.y, c.y);
  }
}

// ---- The hit pass: move, then test ------------------------------------------------

enum Kind : int32_t { Spread, Triple, Main, Missile, Volley };
const char* const KindNames[] = {"spread", "triple", "main", "missile", "volley"};

// Record 1 of each table, launched straight up: the shots' ring 0 at 10 px a
// frame, group A's missile in its phase band 13..15 (0, -6), a volley shot at
// pi/2 with speed -30.
constexpr int32_t Rec = 1;
const int32_t Rise[] = {10, 10, 10, 6, 30};

void Launch(Kind k, int32_t x, int32_t y) {
  switch (k) {
    case Spread: SpreadShots[Rec] = ShotRecord{x, y, 0, 10, 1}; break;
    case Triple: TripleShots[Rec] = ShotRecord{x, y, 0, 10, 1}; break;
    case Main: MainShots[Rec] = ShotRecord{x, y, 0, 10, 1}; break;
    case Missile: Missiles[Rec] = MissileRecord{x, y, 14.0f, 1}; break;
    case Volley: VolleyShot[Rec] = VolleyShotRecord{x, y, -30, 1, 1.5707964f}; break;
  }
}

int32_t YOf(Kind k) {
  switch (k) {
    case Spread: return SpreadShots[Rec].y;
    case Triple: return TripleShots[Rec].y;
    case Main: return MainShots[Rec].y;
    case Missile: return Missiles[Rec].y;
    case Volley: break;
  }
  return VolleyShot[Rec].y;
}

// One frame's flight and test: the volley shots' own pass, or the hit pass.
void Resolve(Kind k) {
  if (k == Volley) {
    MoveVolleyShots();
  } else {
    ResolvePlayerHits();
  }
}

TEST_F(ShipRules, EachProjectileIsTestedWhereItsMoveOfTheFrameTookIt) {
  // A unit at y 100 takes projectiles at y 40..150; the stage-1 boss at y 0
  // at y 10..200.
  enum Target : int32_t { EntersUnit, LeavesUnit, EntersBoss };
  const char* const TargetNames[] = {"enters the unit's box", "leaves the unit's box", "enters the boss's box"};
  const int32_t bossPoints[] = {100, 100, 50, 50, 100};
  const int32_t ux = 250 + Dx;
  const int32_t bx = 100 + Dx;
  for (const Kind k : {Spread, Triple, Main, Missile, Volley}) {
    for (const Target t : {EntersUnit, LeavesUnit, EntersBoss}) {
      SCOPED_TRACE(std::string(KindNames[k]) + " " + TargetNames[t]);
      ResetPlayerTables();
      ResetEnemyTables();
      Score = 0;
      if (t == EntersBoss) {
        Stage1Boss.x = static_cast<float>(bx);
        Stage1Boss.y = 0.0f;
      } else {
        FormationUnit[4].x = static_cast<float>(ux);
        FormationUnit[4].y = 100.0f;
        FormationUnit[4].active = 1;
      }
      const int32_t y0 = t == EntersUnit ? 150 + Rise[k] : t == LeavesUnit ? 40 : 200 + Rise[k];
      Launch(k, t == EntersBoss ? bx + 150 : ux, y0);
      const float energy = Stage1Boss.energy;
      Resolve(k);
      if (t == EntersBoss) {
        EXPECT_EQ(Score, bossPoints[k]);
        EXPECT_LT(Stage1Boss.energy, energy);
      } else {
        EXPECT_EQ(Score, t == EntersUnit ? 100 : 0);
        EXPECT_EQ(FormationUnit[4].hit, t == EntersUnit ? 1 : 0);
        EXPECT_EQ(YOf(k), y0 - Rise[k]) << "a unit lets the projectile fly on";
      }
    }
  }
}

}  // namespace
