/*
 * Raises the continue prompt once the ship's energy is used up: it draws the prompt, sets the
 * pause flag, stops the ship and parks the first main-shot records.
 */
#include "game/continue_prompt.h"

#include "engine/zoDraw.h"
#include "game/game_state.h"
#include "layout/layout.h"
#include "world/sprite_handles.h"
#include "world/tables_park.h"
#include "world/tables_ship.h"
#include "world/tables_weapons.h"

void ShowContinuePrompt() {
  // Once the prompt flag is set, later calls return before drawing or resetting anything.
  if (Energy > 0 || ContinuePrompt != 0) return;

  // The x follows the field: a FieldLeft of 140 puts the prompt at 220.
  zoDraw::DrawObject(220 + Layout.FieldLeft - 140, 190, SprContinu1, 0, 0, 200, 100);
  ContinuePrompt = 1;
  PauseFlag = 1;
  ShipAlive = 0;
  Ship.vx = 0.0f;
  Ship.vy = 0.0f;
  // Only the first 39 main-shot records are called back; 39..77 stay as they are.
  for (int32_t i = 0; i < ContinueClearedShots; i++) {
    MainShots[i].x = ShotParkX;
    MainShots[i].y = ShotParkY;
    MainShots[i].active = 0;
  }
}
