// A stage as data: its clock and boss phase, and its timetable of units,
// power-ups, boss attacks and unit fire. The two stage frames run the same
// mechanism over their own script.
#pragma once
#include <cstdint>

#include "world/tables_bosses.h"

// A unit slot the stage moves and draws every frame (and whose item it runs).
struct UnitRunRow {
  int32_t slot;
  int32_t pattern;           // movement pattern 0..10
  int32_t marginX, marginY;  // how far off screen the unit may go
  int32_t kind;              // picture 0..10
};

enum : int32_t { ArmsNothing = 0, ArmsBullet = 1, ArmsVolley = 2 };

// A unit spawn window, open while from < StageClock < to.
struct UnitSpawnRow {
  int32_t slot;
  float from, to;
  int32_t height;  // the unit enters at y = -height
  int32_t arms;    // ArmsBullet | ArmsVolley: unit fire armed with the spawn
};

// A power-up window, open while from <= StageClock <= to.
struct ClockWindow {
  float from, to;
};

constexpr int32_t AttackCallMax = 12;

// A boss-attack window, open while from <= AttackCounter <= to; its calls run
// in order.
struct AttackWindow {
  int32_t from, to;
  void (*calls[AttackCallMax])();  // unused entries are null
};

// A unit slot whose bullet or volley the stage moves and draws.
struct UnitShotRow {
  int32_t slot;
  int32_t style;  // 0 animated pellet, 1 round bullet
};

struct StageScript {
  float clockRate;             // StageClock per second
  float phaseFrom, phaseTo;    // the boss phase: phaseFrom < StageClock < phaseTo
  float attackBandTop;         // the boss attacks while 0 < energy < this
  int32_t attackCycle;         // AttackCounter returns to 0 on reaching this
  float timeoutFrom;           // from this clock on the time-out destroys the boss
  BossRecord* boss;
  void (*moveBoss)();
  void (*drawBoss)();
  void (*runDefeat)();

  const UnitRunRow* units;
  int32_t unitCount;
  const UnitSpawnRow* spawns;
  int32_t spawnCount;
  const ClockWindow* powerUps;
  int32_t powerUpCount;
  const AttackWindow* attacks;
  int32_t attackCount;
  const UnitShotRow* bullets;
  int32_t bulletCount;
  const UnitShotRow* volleys;
  int32_t volleyCount;
};

extern const StageScript Stage1Script;
extern const StageScript Stage2Script;

// StageClock += FrameDelta x the stage's rate.
void AdvanceStageClock(const StageScript& stage);
// Boss mover and drawer, the attack counter and its windows, the time-out.
void RunBossPhase(const StageScript& stage);
// The attack windows open at counter value c, in the script's order.
void RunAttackWindows(const StageScript& stage, int32_t c);
// Every unit slot of the stage: MoveFormationUnit, then DrawFormationUnit.
void RunUnits(const StageScript& stage);
void RunUnitSpawns(const StageScript& stage);
// UpdatePowerUp, MovePowerUp, then SpawnPowerUp in every open window.
void RunPowerUp(const StageScript& stage);
// DrawUnitItem then MoveUnitItem for every unit slot of the stage.
void RunUnitItems(const StageScript& stage);
// The listed units' bullets, then their volleys: mover, then drawer.
void RunUnitShots(const StageScript& stage);

// On a paused frame: Y under the continue prompt continues the game.
void RunContinueCheck();
// The shared end of a stage frame: back to the title once wait 1 is over.
void CheckPlayEnd();
