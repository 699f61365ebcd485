// Where the order of a stage frame's steps shows in play: a boss bullet is
// drawn where it hits the ship, over the ship, and the ship breaks up from the
// next frame on; stage 2 updates its power-up before the boss, stage 1 after.
#include <gtest/gtest.h>

#include <string>

#include "engine/zoDraw.h"
#include "game/game_state.h"
#include "game/resets.h"
#include "game/shell.h"
#include "game/stage_script.h"
#include "game/states.h"
#include "layout/layout.h"
#include "patterns/pool_table.h"
#include "tests/game_fixture.h"
#include "tests/picture_probe.h"
#include "world/sprite_handles.h"
#include "world/tables_bosses.h"
#include "world/tables_powerup.h"
#include "world/tables_ship.h"

namespace {

using picture_probe::BoundsOf;
using picture_probe::Box;

const uint32_t ShipColor = picture_probe::CellColor(7, picture_probe::FamilyA);
const uint32_t BulletColor = picture_probe::CellColor(20, picture_probe::FamilyB);
const uint32_t BossColor = picture_probe::CellColor(2, picture_probe::FamilyC);
const uint32_t ItemColor = picture_probe::CellColor(33, picture_probe::FamilyA);

class StageOrder : public game_test::NewGameTest {
 protected:
  // A stage frame that is not the stage's first.
  static void Enter(int32_t state) {
    SetGameState(state);
    PreviousState = state;
    StateEntered = 0;
  }
  static void RunFrame(int32_t state) {
    if (state == StateStage1) {
      RunStage1();
    } else {
      RunStage2();
    }
  }
};

struct Stage {
  const char* name;
  int32_t state;
  float clock;  // before the units come and the boss shows
  int32_t fanPool;
};

TEST_F(StageOrder, ABulletIsDrawnWhereItHitsOverTheShipAndTheDeathStartsNextFrame) {
  // The ship's cell of its sheet, and a bullet picture, each one flat colour.
  picture_probe::PaintSheet(Dir, "IMAGE/MYME1.BMP", SprMyme1, 60, 70, 4, [](int) { return ShipColor; });
  picture_probe::PaintSheet(Dir, "IMAGE/VALL301.BMP", SprVall301, 30, 30, 1, [](int) { return BulletColor; });
  const Stage stages[] = {
      {"stage 1", StateStage1, 20.0f, PoolStage1Fan03},
      {"stage 2", StateStage2, 10.0f, PoolStage2Fan04},
  };
  for (const Stage& s : stages) {
    SCOPED_TRACE(s.name);
    ResetBackdrop();
    ResetPlayerTables();
    ResetEnemyTables();
    Enter(s.state);
    StageClock = s.clock;
    FrameDelta = 0.25f;
    const int sx = Layout.FieldLeft + 150, sy = Layout.ExtraHeight + 400;
    ASSERT_EQ(Ship.x, static_cast<float>(sx));
    ASSERT_EQ(Ship.y, static_cast<float>(sy));

    // 120 px/s to the right: this frame's move carries it from left of the
    // ship to (ship + 10, ship + 20), inside the fan's hit box.
    AngleBullet& bullet = AnglePool(s.fanPool)[0];
    bullet = AngleBullet{0, 0, static_cast<float>(sx - 20), static_cast<float>(sy + 20), 0.0f, 120.0f, 1};
    RunFrame(s.state);
    EXPECT_EQ(bullet.x, static_cast<float>(sx + 10));
    EXPECT_EQ(ShipAlive, 0);
    EXPECT_EQ(BoundsOf(BulletColor), Box(sx + 10, sy + 20, 30, 30)) << "drawn where it hits, over the ship";
    EXPECT_TRUE(game_test::Near(game_test::PixelAt(sx + 5, sy + 5), ShipColor));
    EXPECT_EQ(DeathFragment[0].age, 0) << "the ship was updated before the bullet hit";

    RunFrame(s.state);
    EXPECT_EQ(DeathFragment[0].age, 1);
  }
}

struct BossStage {
  const char* name;
  int32_t state;
  float clock;  // inside the boss phase, after the units and power-ups
  BossRecord* boss;
  const SpriteHandle* picture;  // filled when the pictures load
  const char* file;
  int w, h;
  bool itemOverBoss;
  int32_t nextState;
};

const BossStage BossStages[] = {
    {"stage 1", StateStage1, 2000.0f, &Stage1Boss, &SprBoss11, "IMAGE/BOSS/BOSS11.BMP", 440, 360, true, StateStage2},
    {"stage 2", StateStage2, 1100.0f, &Stage2Boss, &SprBoss71, "IMAGE/BOSS/BOSS71.BMP", 500, 400, false, StateEnding},
};

// Stage 2 draws its power-up before the boss, so the boss hides it; stage 1
// draws it after the boss, over it.
TEST_F(StageOrder, Stage2DrawsThePowerUpUnderTheBossStage1OverIt) {
  picture_probe::PaintSheet(Dir, "IMAGE/SPOWER1.BMP", SprSpower1, 60, 60, 1, [](int) { return ItemColor; });
  for (const BossStage& s : BossStages) {
    SCOPED_TRACE(s.name);
    picture_probe::PaintSheet(Dir, s.file, *s.picture, s.w, s.h, 1, [](int) { return BossColor; });
    ResetBackdrop();
    ResetPlayerTables();
    ResetEnemyTables();
    Enter(s.state);
    StageClock = s.clock;
    FrameDelta = 0.05f;
    s.boss->scriptClock = 140.0f;  // holding at its place at the top
    PowerUpItem.active = 1;
    PowerUpItem.fallSpeed = 0.0f;
    const int ix = Layout.FieldLeft + 100, iy = 100;
    PowerUpItem.x = static_cast<float>(ix);
    PowerUpItem.y = static_cast<float>(iy);
    RunFrame(s.state);
    ASSERT_EQ(s.boss->y, 0.0f);
    ASSERT_LE(s.boss->x, static_cast<float>(ix));
    EXPECT_EQ(BoundsOf(ItemColor), s.itemOverBoss ? Box(ix, iy, 60, 60) : picture_probe::Nowhere);
    EXPECT_TRUE(game_test::Near(game_test::PixelAt(ix + 30, iy + 30), s.itemOverBoss ? ItemColor : BossColor));
  }
}

// The frame in which the boss's defeat clears the stage resets the player's
// tables: stage 2 has already taken a collected power-up by then, stage 1
// loses it.
TEST_F(StageOrder, APowerUpCollectedAsTheBossFallsCountsOnlyInStage2) {
  for (const BossStage& s : BossStages) {
    SCOPED_TRACE(s.name);
    ResetBackdrop();
    ResetPlayerTables();
    ResetEnemyTables();
    Enter(s.state);
    StageClock = s.clock;
    FrameDelta = 0.05f;
    s.boss->energy = 0.0f;
    s.boss->defeatClock = 69.9f;  // this frame's half step ends the defeat
    PowerUpItem.active = 1;
    PowerUpItem.collected = 1;  // taken by the last frame's hits
    RunFrame(s.state);
    EXPECT_EQ(GameState, s.nextState);
    EXPECT_EQ(PoweredShotsFlag, s.itemOverBoss ? 0 : 1);
    EXPECT_EQ(PowerUpItem.collected, 0);
  }
}

}  // namespace
