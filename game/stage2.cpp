// One frame of stage 2. Its set-up was done by the stage-1 boss's defeat; the
// stage-1 tune plays on.
#include "engine/zoDraw.h"
#include "game/backdrops.h"
#include "game/continue_prompt.h"
#include "game/debris.h"
#include "game/game_state.h"
#include "game/hits.h"
#include "game/hud.h"
#include "game/powerup.h"
#include "game/ship.h"
#include "game/stage_script.h"
#include "game/states.h"
#include "game/weapons.h"
#include "patterns/pool_pass.h"

void RunStage2() {
  const StageScript& stage = Stage2Script;
  // Also on the stage's first frame: a pause carried over holds it.
  if (PauseFlag != 0) {
    RunContinueCheck();
    return;
  }

  zoDraw::ClearBackBuffer();
  AdvanceStageClock(stage);

  DrawBottomStrip();
  UpdateStarField(130, 130);
  DrawStage2MiddleStrip();
  DrawStage2TopStrip();
  DrawVolleyShots();
  RunPowerUp(stage);

  RunBossPhase(stage);

  DrawShots();
  RunUnits(stage);
  RunUnitSpawns(stage);
  UpdateShip();
  RunUnitItems(stage);
  RunStage2PoolPass();
  RunUnitShots(stage);
  DrawDebrisStage2();
  MoveDebrisStage2();
  DrawBeam();
  DrawHudNumbers();
  ShowContinuePrompt();

  zoDraw::SetVSync(1);
  zoDraw::Present();

  MoveShip();
  MoveVolleyShots();
  ResolvePlayerHits();
  CheckPlayEnd();
}
