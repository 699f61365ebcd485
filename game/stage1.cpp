// One frame of stage 1: draw everything, present, then move the ship and
// resolve the player's hits.
#include "engine/zoDraw.h"
#include "engine/zoSound.h"
#include "game/backdrops.h"
#include "game/continue_prompt.h"
#include "game/debris.h"
#include "game/game_state.h"
#include "game/hits.h"
#include "game/hud.h"
#include "game/powerup.h"
#include "game/shell.h"
#include "game/ship.h"
#include "game/stage_script.h"
#include "game/states.h"
#include "game/weapons.h"
#include "patterns/pool_pass.h"
#include "world/tables_ship.h"

// Before this clock the ship cannot be steered.
constexpr float Stage1ShipFreeFrom = 150.0f;
constexpr int32_t MusicCounterWrap = 100999999;

void RunStage1() {
  const StageScript& stage = Stage1Script;
  if (StateEntered == 1) {
    // The music starts even when S paused the title.
    PauseFlag = 0;
    ContinuePrompt = 0;
  } else if (PauseFlag != 0) {
    RunContinueCheck();
    return;
  }

  // The stage-1 tune goes on repeating through stage 2.
  MusicCounter += 1;
  if (MusicCounter == 1) zoSound::PlayMidi("MIDI/QTMU1.MID", 1);
  if (MusicCounter >= MusicCounterWrap) MusicCounter = 0;

  zoDraw::ClearBackBuffer();
  AdvanceStageClock(stage);

  DrawBottomStrip();
  UpdateStarField(80, 80);
  DrawStage1MiddleStrip();
  DrawStage1TopStrip();
  DrawBaseBackdrop();
  DrawVolleyShots();

  RunBossPhase(stage);

  DrawShots();
  RunUnits(stage);
  RunUnitSpawns(stage);
  RunPowerUp(stage);
  RunUnitItems(stage);
  UpdateShip();
  RunStage1PoolPass();
  RunUnitShots(stage);
  DrawDebrisStage1();
  MoveDebrisStage1();
  DrawBeam();
  DrawHudNumbers();
  ShowContinuePrompt();

  zoDraw::SetVSync(1);
  zoDraw::Present();

  if (StageClock >= Stage1ShipFreeFrom) MoveShip();
  MoveVolleyShots();
  ResolvePlayerHits();
  CheckPlayEnd();
}
