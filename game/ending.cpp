#include "game/ending.h"

#include "engine/zoDraw.h"
#include "engine/zoSound.h"
#include "engine/zoSystem.h"
#include "game/backdrops.h"
#include "game/credits.h"
#include "game/game_state.h"
#include "game/hits.h"
#include "game/hud.h"
#include "game/keys.h"
#include "game/powerup.h"
#include "game/ranking.h"
#include "game/resets.h"
#include "game/shell.h"
#include "game/ship.h"
#include "game/states.h"
#include "game/weapons.h"
#include "layout/layout.h"
#include "platform/plat_clock.h"
#include "world/sprite_handles.h"
#include "world/tables_ship.h"


// Scene windows of the ending's clock (18 per second), both bounds included.
// Between two windows a frame shows only the stars.
struct EndingScene {
  float from, to;
};
static const EndingScene FlightScene = {0.0f, 300.0f};
static const EndingScene RankingScene = {301.0f, 500.0f};
static const EndingScene CreditScene = {501.0f, 700.0f};
static const EndingScene FirstPictureScene = {701.0f, 900.0f};
static const EndingScene SecondPictureScene = {901.0f, 1100.0f};
constexpr float EndingLength = 1101.0f;

static bool InScene(const EndingScene& scene) {
  return StageClock >= scene.from && StageClock <= scene.to;
}

// The flight scene: the player still steers and fires over the stars.
static void EndingFlightDraw() {
  DrawVolleyShots();
  DrawShots();
  DrawBeam();
  UpdateShip();
}

static void EndingFlightMove() {
  MoveShip();
  ResolvePlayerHits();
  MoveVolleyShots();
}

void LeaveEnding() {
  ResetPlayerTables();
  ResetEnemyTables();
  ResetBackdrop();
  zoDraw::StartTransition(60);
  SetGameState(StateTitle);
}

void RunEnding() {
  if (StateEntered == 1) StageClock = 0.0f;

  // The stage-2 boss's defeat reset the counter, so the music starts on the
  // ending's first frame.
  MusicCounter += 1;
  if (MusicCounter == 1) zoSound::PlayMidi("MIDI/QTMU8.MID", 1);
  if (MusicCounter >= 100999999) MusicCounter = 0;

  zoDraw::ClearBackBuffer();
  StageClock += FrameDelta * 18.0f;
  UpdateStarField(80, 80);

  const int32_t dx = Layout.FieldLeft - 140;

  if (InScene(FlightScene)) {
    EndingFlightDraw();
    DrawHudNumbers();
    zoDraw::DrawObject(170 + dx, 100, SprMygoodn, 0, 0, 300, 100);
    EndingFlightMove();
  }

  if (InScene(RankingScene)) DrawRanking();

  if (InScene(CreditScene)) {
    for (int32_t line = 0; line < CreditLineCount; line++) {
      DrawCreditLine(200 + dx, 180 + 20 * line, CreditLine(line));
    }
  }

  if (InScene(FirstPictureScene)) {
    zoDraw::DrawObject(Layout.FieldLeft, Layout.ExtraHeight, SprLrcg1, 0, 0, 360, 480);
  }
  if (InScene(SecondPictureScene)) {
    zoDraw::DrawObject(Layout.FieldLeft, Layout.ExtraHeight, SprLrcg2, 0, 0, 360, 480);
  }

  zoDraw::SetVSync(1);
  zoDraw::Present();
  if (Revision2011) plat::SleepMs(10);

  // Both may hold in one frame; leaving twice does the same as leaving once.
  // Space is not taken out of CommandKey.
  if (StageClock >= EndingLength) LeaveEnding();
  if (CommandKey == KeySpace) LeaveEnding();
}
