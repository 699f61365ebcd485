/*
 * Runs a stage frame's shared mechanism over a StageScript. The clock advances at the script's
 * rate, and each runner walks one of the script's tables. Most windows open by StageClock; boss
 * attacks open by the boss's AttackCounter instead. RunBossPhase drives the boss only inside its
 * clock window, and it counts attacks only while the boss's energy lies in the attack band.
 * RunContinueCheck and CheckPlayEnd are the pause and exit steps of a stage frame.
 */
#include "game/stage_script.h"

#include "engine/zoSystem.h"
#include "game/game_state.h"
#include "game/keys.h"
#include "game/powerup.h"
#include "game/shell.h"
#include "game/units.h"
#include "patterns/unit_bullets.h"
#include "world/tables_ship.h"


// With stage 1's rate of 20 and a 0.05-second frame, the clock gains 1 per frame.
void AdvanceStageClock(const StageScript& stage) { StageClock += FrameDelta * stage.clockRate; }

void RunAttackWindows(const StageScript& stage, int32_t c) {
  for (int32_t w = 0; w < stage.attackCount; w++) {
    const AttackWindow& window = stage.attacks[w];
    // Both ends are inclusive and windows may overlap; every open window runs, in table order.
    if (c < window.from || c > window.to) continue;
    for (int32_t k = 0; k < AttackCallMax && window.calls[k] != nullptr; k++) window.calls[k]();
  }
}

void RunBossPhase(const StageScript& stage) {
  // The time-out clears the stage well before the phase's upper bound; only a
  // stall can carry the clock past it first, and then the phase stays open so
  // the time-out and the defeat still end the stage.
  const bool open = StageClock > stage.phaseFrom &&
                    (StageClock < stage.phaseTo || StageClock >= stage.timeoutFrom);
  if (!open) return;

  stage.moveBoss();
  stage.drawBoss();

  BossRecord& boss = *stage.boss;
  // Above the band or at zero energy the counter holds its value, so attacks resume from the count
  // where they stopped.
  if (boss.energy > 0.0f && boss.energy < stage.attackBandTop) {
    boss.AttackCounter += 1;
    const int32_t c = boss.AttackCounter;
    RunAttackWindows(stage, c);
    // The windows for c equal to attackCycle still run before the reset; with stage 1's 4300 the
    // counter runs 1..4300 and the next counted frame gives 1.
    if (c >= stage.attackCycle) boss.AttackCounter = 0;
  }

  // Once past timeoutFrom, each frame of the open phase zeroes the energy and calls runDefeat
  // again.
  if (StageClock >= stage.timeoutFrom) {
    boss.energy = 0.0f;
    stage.runDefeat();
  }
}

void RunUnits(const StageScript& stage) {
  for (int32_t i = 0; i < stage.unitCount; i++) {
    const UnitRunRow& u = stage.units[i];
    MoveFormationUnit(u.slot, u.pattern, u.marginX, u.marginY);
    DrawFormationUnit(u.slot, u.kind);
  }
}

void RunUnitSpawns(const StageScript& stage) {
  for (int32_t i = 0; i < stage.spawnCount; i++) {
    const UnitSpawnRow& row = stage.spawns[i];
    // Both ends are exclusive; SpawnFormationUnit ignores an active slot, so an open window
    // refills its slot only after the unit has been parked.
    if (!(StageClock > row.from && StageClock < row.to)) continue;
    SpawnFormationUnit(row.slot, 0, row.height);
    if (row.arms & ArmsBullet) SpawnUnitBullet(row.slot);
    if (row.arms & ArmsVolley) SpawnUnitVolley(row.slot);
  }
}

void RunPowerUp(const StageScript& stage) {
  UpdatePowerUp();
  MovePowerUp();
  for (int32_t i = 0; i < stage.powerUpCount; i++) {
    const ClockWindow& w = stage.powerUps[i];
    if (StageClock >= w.from && StageClock <= w.to) SpawnPowerUp();
  }
}

void RunUnitItems(const StageScript& stage) {
  for (int32_t i = 0; i < stage.unitCount; i++) {
    DrawUnitItem(stage.units[i].slot);
    MoveUnitItem(stage.units[i].slot);
  }
}

void RunUnitShots(const StageScript& stage) {
  for (int32_t i = 0; i < stage.bulletCount; i++) {
    MoveUnitBullet(stage.bullets[i].slot);
    DrawUnitBullet(stage.bullets[i].slot, stage.bullets[i].style);
  }
  for (int32_t i = 0; i < stage.volleyCount; i++) {
    MoveUnitVolley(stage.volleys[i].slot);
    DrawUnitVolley(stage.volleys[i].slot, stage.volleys[i].style);
  }
}

void RunContinueCheck() {
  // Only Y, while both the prompt and the pause are up, continues; on any other frame the game
  // stays paused.
  if (ContinuePrompt != 1 || PauseFlag != 1 || CommandKey != KeyY) return;
  // CommandKey keeps the Y until its key-up.
  PauseFlag = 0;
  ContinuePrompt = 0;
  Energy = 111;
  Score = 0;
  ShipRecovering = 1;
  ShipAlive = 1;
}

void CheckPlayEnd() {
  // Only ESC sets wait 1, just before the program ends.
  if (zoSystem::WaitDone(1)) SetGameState(StateTitle);
}
