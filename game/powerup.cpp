#include "game/powerup.h"

#include "engine/game_rand.h"
#include "engine/zoDraw.h"
#include "engine/zoSystem.h"
#include "game/hits.h"
#include "layout/layout.h"
#include "patterns/pool_core.h"
#include "world/sprite_handles.h"
#include "world/tables_park.h"
#include "world/tables_powerup.h"
#include "world/tables_ship.h"
#include "world/tables_units.h"

namespace {

constexpr int32_t ItemSize = 60;
constexpr float ItemEntryY = -60.0f;

void ParkPowerUp() {
  PowerUpItem.active = 0;
  PowerUpItem.x = ParkX;
  PowerUpItem.y = ParkY;
}

// The beam's 81-frame cycle: the left column animates in frames 1..16, the
// right one in 41..56; both strike in frames 15, 16, 55 and 56.
constexpr int32_t BeamColumnLength = BeamSegmentCount / 2;
constexpr int32_t BeamLeftFirst = 1;
constexpr int32_t BeamRightFirst = 41;
constexpr int32_t BeamCycleEnd = 81;
constexpr int32_t BeamStrikeFrames[] = {15, 16, 55, 56};
constexpr int32_t BeamStrikePoints = 500;

constexpr int32_t BeamHalfWidth = 120;
constexpr int32_t BeamHeight = 280;
constexpr int32_t PanelWidth = 60;
constexpr int32_t PanelHeight = 50;
constexpr int32_t PanelAbove = 160;  // panel's top above the ship's
constexpr int32_t BeamAbove = 170;   // beam's top above the ship's
constexpr int32_t LeftColumnX = -90;  // from the ship's left edge
constexpr int32_t RightColumnX = 30;

// A segment strikes a unit when its point (x + 120, y + 4) lies in the unit's
// 80x80 box; units above y -10 are out of reach.
constexpr int32_t StrikeX = 120;
constexpr int32_t StrikeY = 4;
constexpr int32_t UnitBox = 80;
constexpr float StrikeTop = -10.0f;

// Frame k of either column's animation; each picture holds both halves.
const SpriteHandle* const BeamPictures[BeamColumnLength] = {
    &SprMyrcl51g, &SprMyrcl52g, &SprMyrcl53g, &SprMyrcl54g, &SprMyrcl55g, &SprMyrcl56g,
    &SprMyrcl57g, &SprMyrcl58g, &SprMyrcl59g, &SprMyrcl60g, &SprMyrcl61g, &SprMyrcl62g,
    &SprMyrcl63g, &SprMyrcl64g, &SprMyrcl65g, &SprMyrcl66g,
};

void DrawBeamHalf(int32_t segment, int32_t picture, int32_t half) {
  const BeamSegmentRecord& s = BeamSegments[segment];
  const int32_t left = half * BeamHalfWidth;
  zoDraw::DrawObject(s.x, s.y, *BeamPictures[picture], left, 0, left + BeamHalfWidth, BeamHeight);
}

bool IsStrikeFrame(int32_t c) {
  for (int32_t frame : BeamStrikeFrames) {
    if (c == frame) return true;
  }
  return false;
}

void StrikeUnits() {
  for (const BeamSegmentRecord& s : BeamSegments) {
    const int32_t px = s.x + StrikeX;
    const int32_t py = s.y + StrikeY;
    for (int32_t j = 0; j < FormationUnitCount; j++) {
      if (!(FormationUnit[j].y >= StrikeTop)) continue;
      const int32_t ux = ScreenInt(FormationUnit[j].x);
      const int32_t uy = ScreenInt(FormationUnit[j].y);
      if (ux <= px && px <= ux + UnitBox && uy <= py && py <= uy + UnitBox) {
        MarkUnitHit(j);
        AddScore(BeamStrikePoints);
      }
    }
  }
}

}  // namespace

void UpdatePowerUp() {
  if (PowerUpItem.collected == 1) {
    PoweredShotsFlag = 1;
    FastShotsFlag = 1;
    PowerUpItem.collected = 0;
    ParkPowerUp();
    return;
  }
  zoDraw::DrawObject(ScreenInt(PowerUpItem.x), ScreenInt(PowerUpItem.y), SprSpower1, 0, 0, ItemSize,
                     ItemSize);
}

void MovePowerUp() {
  if (PowerUpItem.active != 0) PowerUpItem.y = PowerUpItem.y + PowerUpItem.fallSpeed * FrameDelta;
  if (PowerUpItem.y > static_cast<float>(Layout.ScreenHeight)) ParkPowerUp();
}

void SpawnPowerUp() {
  if (PowerUpItem.active != 0) return;
  PowerUpItem.x = static_cast<float>(Layout.FieldLeft - 10 + GameRand() % 320);
  PowerUpItem.y = ItemEntryY;
  PowerUpItem.fallSpeed = static_cast<float>(100 + GameRand() % 130);
  PowerUpItem.active = 1;
  PowerUpItem.collected = 0;
}

void DrawBeam() {
  if (PoweredShotsFlag != 1) return;
  const int32_t sx = ScreenInt(Ship.x);
  const int32_t sy = ScreenInt(Ship.y);
  zoDraw::DrawObject(sx, sy - PanelAbove, SprRpanel3r, 0, 0, PanelWidth, PanelHeight);

  int32_t c = BeamCycle + 1;
  BeamCycle = c;

  // Until a powered main shot sets the flags the segments stay parked, out of
  // sight and out of reach.
  for (int32_t i = 0; i < BeamSegmentCount; i++) {
    BeamSegmentRecord& s = BeamSegments[i];
    if (s.follow != 1) continue;
    s.x = sx + (i < BeamColumnLength ? LeftColumnX : RightColumnX);
    s.y = sy - BeamAbove;
  }

  const int32_t left = c - BeamLeftFirst;
  if (left >= 0 && left < BeamColumnLength) DrawBeamHalf(left, left, 0);
  const int32_t right = c - BeamRightFirst;
  if (right >= 0 && right < BeamColumnLength) DrawBeamHalf(BeamColumnLength + right, right, 1);

  if (c >= BeamCycleEnd) {
    c = 0;
    BeamCycle = 0;
  }
  if (IsStrikeFrame(c)) StrikeUnits();
}
