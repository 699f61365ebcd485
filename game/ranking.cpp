#include "game/ranking.h"

#include <cstdio>

#include "engine/zoDraw.h"
#include "game/game_state.h"
#include "game/hud.h"
#include "layout/layout.h"
#include "world/sprite_handles.h"

constexpr int32_t RankingPlaces = 7;

// First to seventh place, set anew on every call.
static const int32_t FixedRanking[RankingPlaces] = {100000000, 70000000, 30000000, 20000000,
                                                    1000000,   700000,   50000};

void DrawRanking() {
  int32_t ranking[RankingPlaces];
  for (int32_t r = 0; r < RankingPlaces; r++) ranking[r] = FixedRanking[r];

  // The high score takes the place of the first entry it reaches; nothing
  // moves down, so the entry it replaces is simply gone.
  for (int32_t r = 0; r < RankingPlaces; r++) {
    if (HighScore >= ranking[r] || Score >= ranking[r]) {
      ranking[r] = HighScore;
      break;
    }
  }

  const int32_t dx = Layout.FieldLeft - 140;
  const int32_t dy = Layout.ExtraHeight / 2;
  zoDraw::DrawObject(120 + dx, 40 + dy, SprRanking1, 0, 0, 400, 100);

  char text[32];
  for (int32_t place = 1; place <= RankingPlaces; place++) {
    const int32_t y = 125 + 40 * place + dy;
    zoDraw::DrawObject(150 + dx, y, SprSuji09_2, 20 * place, 0, 20 * place + 20, 25);
    snprintf(text, sizeof text, "%09d", ranking[place - 1]);
    DrawLargeDigits(230 + dx, y, text, 9);
  }
}
