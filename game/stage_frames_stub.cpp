// Placeholder stage frames: a blank field until the stages are written.
#include "engine/zoDraw.h"
#include "game/states.h"

void RunStage1() {
  zoDraw::ClearBackBuffer();
  zoDraw::SetVSync(1);
  zoDraw::Present();
}

void RunStage2() {
  zoDraw::ClearBackBuffer();
  zoDraw::SetVSync(1);
  zoDraw::Present();
}
