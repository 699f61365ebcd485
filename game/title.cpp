/*
 * Draws the title picture each frame and reads CommandKey to pick mouse or keyboard steering, turn
 * on the no-death option, or start the game. StartGame resets the backdrop and tables, starts the
 * transition and switches to stage 1.
 */
#include "game/title.h"

#include "engine/zoDraw.h"
#include "engine/zoSystem.h"
#include "game/game_state.h"
#include "game/keys.h"
#include "game/resets.h"
#include "game/shell.h"
#include "game/states.h"
#include "layout/layout.h"
#include "platform/plat_clock.h"
#include "world/sprite_handles.h"


void StartGame() {
  ResetBackdrop();
  ResetPlayerTables();
  ResetEnemyTables();
  zoDraw::StartTransition(26);
  SetGameState(StateStage1);
}

void RunTitle() {
  // Entering the title restores keyboard steering and turns the no-death option off for the next
  // game.
  if (StateEntered == 1) {
    SteeringMode = SteeringKeyboard;
    NoDeathFlag = 0;
  }

  zoDraw::ClearBackBuffer();
  zoDraw::DrawObject(Layout.FieldLeft, Layout.ExtraHeight / 2, SprTitlec, 0, 0, 360, 480);
  zoDraw::SetVSync(1);
  zoDraw::Present();
  if (Revision2011) plat::SleepMs(5);

  // Keys the title does not know stay in CommandKey until their key-up.
  switch (CommandKey) {
    case KeyEnter:
      StartGame();
      // A handled key is cleared at once, so one press acts only once.
      CommandKey = 0;
      break;
    case KeyM:
      SteeringMode = SteeringMouse;
      CommandKey = 0;
      break;
    case KeyK:
      SteeringMode = SteeringKeyboard;
      CommandKey = 0;
      break;
    case KeyO:
      NoDeathFlag = 1;
      CommandKey = 0;
      break;
    default:
      break;
  }
}
