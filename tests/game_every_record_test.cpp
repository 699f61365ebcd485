// The game's passes over its object tables reach every record: each moves, or
// tests (against the units, the ship or its own limit), or both, the first, a
// middle and the last record of its table or of its stage's rows, so a pass
// that stops one short shows here.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/zoSystem.h"
#include "game/debris.h"
#include "game/hits.h"
#include "game/stage_script.h"
#include "game/weapons.h"
#include "layout/layout.h"
#include "patterns/pool_table.h"
#include "tests/game_fixture.h"
#include "world/tables_bosses.h"
#include "world/tables_debris.h"
#include "world/tables_park.h"
#include "world/tables_ship.h"
#include "world/tables_units.h"
#include "world/tables_weapons.h"

namespace {

// Where every object starts its frame: the middle of the field.
const int32_t StartX = Layout.FieldLeft + 180;
constexpr int32_t StartY = 300;
// A quarter second keeps the straight moves below to whole pixels.
constexpr float Frame = 0.25f;

// The unit at the same place of the unit table as record i of a table of
// `count`: first for first, middle for middle, last for last, so the pass over
// the units that the projectiles are tested against is held to its ends too.
int32_t TargetUnit(int32_t i, int32_t count) { return i * (FormationUnitCount - 1) / (count - 1); }

// The unit's box around the projectile's start, with room for its move.
void PutTargetUnit(int32_t unit) {
  FormationUnit[unit].x = static_cast<float>(StartX - 5);
  FormationUnit[unit].y = static_cast<float>(StartY + 5);
}

struct PassCase {
  std::string name;
  int32_t records;
  std::function<void(int32_t)> put;    // record i in flight where the pass finds it
  std::function<void()> pass;
  std::function<bool(int32_t)> moved;  // null: the pass only tests
  std::function<bool(int32_t)> hit;    // what its test of record i did; null: it only moves
};

PassCase ShotCase(const char* name, ShotRecord* table, int32_t count) {
  return {name, count,
          [=](int32_t i) {
            table[i] = ShotRecord{StartX, StartY, 0, 10, 1};
            PutTargetUnit(TargetUnit(i, count));
          },
          ResolvePlayerHits, [=](int32_t i) { return table[i].y != StartY; },
          [=](int32_t i) { return FormationUnit[TargetUnit(i, count)].hit == 1; }};
}

// A stage's rows of unit bullets or volleys: record k of slot's group in flight
// straight right at 40 px/s, the group's record 0 waiting on the screen (the
// volley rests once it is off), the ship where the record ends up in its box.
PassCase UnitFireCase(const std::string& name, const StageScript& stage, bool volley) {
  const int32_t perSlot = volley ? 5 : 1;
  const int32_t rows = volley ? stage.volleyCount : stage.bulletCount;
  const UnitShotRow* shots = volley ? stage.volleys : stage.bullets;
  auto record = [=](int32_t i) -> AngleBullet& {
    return AnglePool(volley ? PoolUnitVolley : PoolUnitBullet)[shots[i / perSlot].slot * perSlot + i % perSlot];
  };
  return {name, rows * perSlot,
          [=](int32_t i) {
            AngleBullet* group = &record(i) - i % perSlot;
            group[0].x = static_cast<float>(StartX);
            group[0].y = 20.0f;
            AngleBullet& r = record(i);
            r = AngleBullet{0, 0, static_cast<float>(StartX), static_cast<float>(StartY), 0.0f, 40.0f, 1};
            // 10 px right; the bullet's box is 10..30 by 20..30, the volley's 10..30 by 10..30.
            Ship.x = static_cast<float>(StartX + 10 - 20);
            Ship.y = static_cast<float>(StartY - (volley ? 20 : 25));
          },
          [&stage] { RunUnitShots(stage); },
          [=](int32_t i) { return record(i).x != static_cast<float>(StartX); },
          [](int32_t) { return ShipAlive == 0; }};
}

// A stage's rows of units: the slot's unit flying from the start.
PassCase UnitCase(const std::string& name, const StageScript& stage) {
  return {name, stage.unitCount,
          [&stage](int32_t i) {
            FormationUnitRecord& u = FormationUnit[stage.units[i].slot];
            u.x = static_cast<float>(StartX);
            u.y = static_cast<float>(StartY);
            u.vx = 20.0f;
            u.vy = 40.0f;
            u.circlingSpeed = 170.0f;
            u.phase = 0.0f;
            u.active = 1;
          },
          [&stage] { RunUnits(stage); },
          [&stage](int32_t i) {
            const FormationUnitRecord& u = FormationUnit[stage.units[i].slot];
            return u.x != static_cast<float>(StartX) || u.y != static_cast<float>(StartY);
          },
          nullptr};
}

// The item of a stage's unit row, falling from the start.
PassCase UnitItemCase(const std::string& name, const StageScript& stage) {
  return {name, stage.unitCount,
          [&stage](int32_t i) {
            UnitItemRecord& item = UnitItem[stage.units[i].slot];
            item.x = static_cast<float>(StartX);
            item.y = static_cast<float>(StartY);
            item.fallSpeed = 40.0f;
            item.falling = 1;
          },
          [&stage] { RunUnitItems(stage); },
          [&stage](int32_t i) { return UnitItem[stage.units[i].slot].y != static_cast<float>(StartY); },
          nullptr};
}

// Piece p of debris row k, far below its boss's hull: the mover parks it.
PassCase DebrisCase(const char* name, DebrisPiece (*rows)[DebrisRowLength], const BossRecord& boss,
                    void (*move)()) {
  auto piece = [rows](int32_t i) -> DebrisPiece& { return rows[i / DebrisPiecesUsed][i % DebrisPiecesUsed]; };
  return {name, DebrisRowCount * DebrisPiecesUsed,
          [=, &boss](int32_t i) { piece(i) = DebrisPiece{static_cast<float>(StartX), boss.y + 1000.0f, 1}; },
          move, nullptr,
          [=](int32_t i) { return piece(i).active == 0 && piece(i).x == DebrisParkX; }};
}

std::vector<PassCase> Passes() {
  return {
      ShotCase("spread shots", SpreadShots, SpreadShotCount),
      ShotCase("triple shots", TripleShots, TripleShotCount),
      ShotCase("main shots", MainShots, MainShotCount),
      {"missiles", MissileCount,
       [](int32_t i) {
         Missiles[i] = MissileRecord{StartX, StartY, 13.0f, 1};  // a band that climbs
         PutTargetUnit(TargetUnit(i, MissileCount));
       },
       ResolvePlayerHits, [](int32_t i) { return Missiles[i].y != StartY; },
       [](int32_t i) { return FormationUnit[TargetUnit(i, MissileCount)].hit == 1; }},
      {"volley shots", VolleyShotCount,
       [](int32_t i) {
         VolleyShot[i] = VolleyShotRecord{StartX, StartY, -30, 1, 1.5707964f};  // 30 px up
         PutTargetUnit(TargetUnit(i, VolleyShotCount));
       },
       MoveVolleyShots, [](int32_t i) { return VolleyShot[i].y != StartY; },
       [](int32_t i) { return FormationUnit[TargetUnit(i, VolleyShotCount)].hit == 1; }},
      {"unit items taken by the ship", FormationUnitCount,
       [](int32_t i) {
         UnitItem[i].x = static_cast<float>(StartX);
         UnitItem[i].y = static_cast<float>(StartY);
         Ship.x = static_cast<float>(StartX);
         Ship.y = static_cast<float>(StartY);
       },
       ResolvePlayerHits, nullptr, [](int32_t i) { return UnitItem[i].taken == 1; }},
      UnitCase("stage 1 units", Stage1Script),
      UnitCase("stage 2 units", Stage2Script),
      UnitItemCase("stage 1 unit items", Stage1Script),
      UnitItemCase("stage 2 unit items", Stage2Script),
      UnitFireCase("stage 1 unit bullets", Stage1Script, false),
      UnitFireCase("stage 2 unit bullets", Stage2Script, false),
      UnitFireCase("stage 1 unit volleys", Stage1Script, true),
      UnitFireCase("stage 2 unit volleys", Stage2Script, true),
      DebrisCase("stage 1 debris", Stage1HitDebris, Stage1Boss, MoveDebrisStage1),
      DebrisCase("stage 2 debris", Stage2HitDebris, Stage2Boss, MoveDebrisStage2),
  };
}

class EveryTableRecord : public game_test::NewGameTest {
 protected:
  void TearDown() override {
    NewGameTest::TearDown();
    game_test::ResetEveryModule();
  }
};

TEST_F(EveryTableRecord, EachPassMovesAndTestsTheFirstAMiddleAndTheLastRecord) {
  for (const PassCase& c : Passes()) {
    for (int32_t i : {0, c.records / 2, c.records - 1}) {
      SCOPED_TRACE(c.name + ": record " + std::to_string(i) + " of " + std::to_string(c.records));
      ResetPlayerTables();
      ResetEnemyTables();
      Ship.x = -5000.0f;
      Ship.y = -5000.0f;
      FrameDelta = Frame;
      c.put(i);
      c.pass();
      if (c.moved) {
        EXPECT_TRUE(c.moved(i)) << "not moved";
      }
      if (c.hit) {
        EXPECT_TRUE(c.hit(i)) << "not tested";
      }
    }
  }
}

}  // namespace
