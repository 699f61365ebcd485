// One mechanism for both bosses' debris tables: row k follows missile k, and
// the pieces park again once they have sunk below the boss's hull.
#include "game/debris.h"

#include "engine/game_rand.h"
#include "engine/zoDraw.h"
#include "patterns/pool_core.h"
#include "world/sprite_handles.h"
#include "world/tables_bosses.h"
#include "world/tables_debris.h"
#include "world/tables_park.h"
#include "world/tables_weapons.h"

namespace {

static_assert(DebrisRowCount == MissileCount, "a debris row per missile");

using DebrisRows = DebrisPiece (*)[DebrisRowLength];

constexpr float MuzzleOffsetX = 23.0f;  // from the missile's corner to its nose
constexpr float ParkLine = 320.0f;      // below the boss's top, plus 0..39
constexpr int32_t ParkLineSpread = 40;
constexpr int32_t PieceSize = 14;

// Every idle piece is armed, not only those of the missile that hit: each at
// its own missile, wherever that is; the mover parks the ones off screen.
void Emit(DebrisRows rows) {
  for (int32_t k = 0; k < DebrisRowCount; k++) {
    const MissileRecord& missile = Missiles[k];
    for (int32_t p = 0; p < DebrisPiecesUsed; p++) {
      DebrisPiece& piece = rows[k][p];
      if (piece.active) continue;
      piece.active = 1;
      piece.x = static_cast<float>(missile.x) + MuzzleOffsetX;
      piece.y = static_cast<float>(missile.y);
    }
  }
}

// Per frame, not per second. Each rand() is its own statement, left operand
// first, so a seeded run is the same whatever the compiler.
void Move(DebrisRows rows, const BossRecord& boss) {
  for (int32_t k = 0; k < DebrisRowCount; k++) {
    for (int32_t p = 0; p < DebrisPiecesUsed; p++) {
      DebrisPiece& piece = rows[k][p];
      if (piece.active) {
        const int32_t right = GameRand() % 5;
        const int32_t left = GameRand() % 5;
        piece.x += static_cast<float>(right - left);
        const int32_t down = GameRand() % 20;
        const int32_t up = GameRand() % 12;
        piece.y += static_cast<float>(down - up);
      }
      const int32_t spread = GameRand() % ParkLineSpread;
      if (piece.y >= boss.y + ParkLine + static_cast<float>(spread)) {
        piece = DebrisPiece{DebrisParkX, DebrisParkY, 0};
      }
    }
  }
}

// Parked pieces are drawn too; they lie off screen and are clipped away.
void Draw(DebrisRows rows) {
  for (int32_t k = 0; k < DebrisRowCount; k++) {
    for (int32_t p = 0; p < DebrisPiecesUsed; p++) {
      const DebrisPiece& piece = rows[k][p];
      zoDraw::DrawObject(ScreenInt(piece.x), ScreenInt(piece.y), SprHahen2, 0, 0, PieceSize, PieceSize);
    }
  }
}

}  // namespace

void EmitStage1BossDebris() { Emit(Stage1HitDebris); }
void EmitStage2BossDebris() { Emit(Stage2HitDebris); }
void MoveDebrisStage1() { Move(Stage1HitDebris, Stage1Boss); }
void MoveDebrisStage2() { Move(Stage2HitDebris, Stage2Boss); }
void DrawDebrisStage1() { Draw(Stage1HitDebris); }
void DrawDebrisStage2() { Draw(Stage2HitDebris); }
