// The three resets, each writing its tables in a fixed order: the order of the
// rand() draws is what makes two games started in the same second alike.
#include "game/resets.h"

#include "engine/game_rand.h"
#include "game/game_state.h"
#include "layout/layout.h"
#include "patterns/pool_table.h"
#include "platform/plat_clock.h"
#include "world/tables_backdrop.h"
#include "world/tables_bosses.h"
#include "world/tables_debris.h"
#include "world/tables_park.h"
#include "world/tables_powerup.h"
#include "world/tables_ship.h"
#include "world/tables_units.h"
#include "world/tables_weapons.h"

static void ParkBursts(BurstRecord* bursts, int32_t count) {
  for (int32_t i = 0; i < count; i++) bursts[i] = BurstRecord{0, ParkX, ParkY};
}

static void ResetBoss(BossRecord& boss, float energy) {
  boss.flameFrame = 0;
  boss.scriptClock = 0.0f;
  boss.x = ParkX;
  boss.y = ParkY;
  boss.energy = energy;
  boss.defeatClock = 0.0f;
  boss.AttackCounter = 0;
}

static void ParkShots(ShotRecord* shots, int32_t count) {
  for (int32_t i = 0; i < count; i++) {
    shots[i].x = ShotParkX;
    shots[i].y = ShotParkY;
    shots[i].active = 0;
  }
}

static void ParkDebris(DebrisPiece (*rows)[DebrisRowLength]) {
  for (int32_t k = 0; k < DebrisRowCount; k++) {
    for (int32_t p = 0; p < DebrisRowLength; p++) rows[k][p] = DebrisPiece{DebrisParkX, DebrisParkY, 0};
  }
}

static void ParkPowerUp() {
  PowerUpItem.x = ParkX;
  PowerUpItem.y = ParkY;
  PowerUpItem.fallSpeed = 0.0f;
  PowerUpItem.active = 0;
  PowerUpItem.collected = 0;
}

void ResetEnemyTables() {
  Stage1FlyBy = BossFlyBy{ParkX, ParkY, 0.0f};
  Stage2FlyBy = BossFlyBy{ParkX, ParkY, 0.0f};

  ResetBoss(Stage1Boss, Stage1BossEnergy);
  for (int32_t& counter : SweepStepCounters) counter = 0;

  ResetStagePools();

  ParkBursts(Stage1SmallBursts, Stage1SmallBurstCount);
  ParkBursts(BossBursts, BossBurstCount);

  ResetBoss(Stage2Boss, Stage2BossEnergy);

  ParkBursts(Stage2SmallBursts, Stage2SmallBurstCount);
  ParkBursts(Stage2DefeatBursts, Stage2DefeatBurstCount);
}

void ResetPlayerTables() {
  // time() in seconds, narrowed as srand() would take it.
  GameSrand(static_cast<uint32_t>(plat::CalendarTime()));

  ParkPowerUp();

  MusicCounter = 0;
  Ship.vx = 0.0f;
  Ship.vy = 0.0f;
  BeamCycle = 0;
  for (int32_t& counter : LauncherCounters) counter = 0;
  ShipRecovering = 0;
  RecoveryCounter = 0;
  Ship.exhaustFrame = 0;
  ShipAlive = 1;
  StageClock = 0.0f;
  for (int32_t& flag : MuzzleFlashFlags) flag = 0;
  PauseFlag = 0;
  ContinuePrompt = 0;

  for (BeamSegmentRecord& segment : BeamSegments) segment = BeamSegmentRecord{ShotParkX, ShotParkY, 0};

  for (DeathFragmentRecord& fragment : DeathFragment) {
    fragment = DeathFragmentRecord{};
    fragment.x = ParkX;
    fragment.y = ParkY;
  }

  ParkDebris(Stage1HitDebris);
  ParkDebris(Stage2HitDebris);

  for (VolleyShotRecord& shot : VolleyShot) {
    shot.x = ShotParkX;
    shot.y = ShotParkY;
    shot.speed = 0;
    shot.active = 0;
  }

  ParkShots(SpreadShots, SpreadShotCount);
  ParkShots(TripleShots, TripleShotCount);
  ParkShots(MainShots, MainShotCount);
  for (MissileRecord& missile : Missiles) missile = MissileRecord{ShotParkX, ShotParkY, 0.0f, 0};

  // Angle and circling speed are left alone: a spawn sets the angle, and the
  // circling speed keeps its last value into the next game.
  for (FormationUnitRecord& unit : FormationUnit) {
    unit.explosionLoops = 0;
    unit.explosionFrame = 0;
    unit.thrusterFrame = 0;
    unit.explosionType = GameRand() % 4;
    unit.x = ParkX;
    unit.y = ParkY;
    unit.vx = 0.0f;
    unit.vy = 0.0f;
    unit.phase = 0.0f;
    unit.active = 0;
    unit.hit = 0;
  }

  for (UnitItemRecord& item : UnitItem) {
    item = UnitItemRecord{};
    item.x = ParkX;
    item.y = ParkY;
  }

  ResetUnitPools();

  // Spread over and beside the field so the first frame is not empty; the
  // ranges are the same in every layout.
  for (StarRecord& star : Star) {
    star.kind = GameRand() % 7;
    star.x = static_cast<float>(GameRand() % 1240 - 400);
    star.y = static_cast<float>(GameRand() % 480);
    star.fallSpeed = static_cast<float>(100 + GameRand() % 100);
  }
}

void ResetBackdrop() {
  const int32_t dx = Layout.FieldLeft - 140;
  const int32_t dy = Layout.ExtraHeight;

  BaseBackdrop.x = static_cast<float>(100 + dx);
  BaseBackdrop.y = static_cast<float>(120 + dy);

  // The drawers put x back to FieldLeft after each tile, so these x values show
  // only in the first frame drawn after the reset.
  for (int32_t s = 0; s < StripCount; s++) {
    const float x = s == StripBottom ? -500.0f : static_cast<float>(100 + dx);
    for (int32_t i = 0; i < BackdropTileCount; i++) {
      BackdropStrips[s].tile[i] = BackdropTile{x, static_cast<float>(-480 * i + dy)};
    }
  }

  Score = 0;
  Energy = 999;

  Ship.x = static_cast<float>(290 + dx);
  Ship.y = static_cast<float>(400 + dy);

  ParkPowerUp();
  PoweredShotsFlag = 0;
  FastShotsFlag = 0;
}
