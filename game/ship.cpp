#include "game/ship.h"

#include <cmath>

#include "engine/game_rand.h"
#include "engine/zoDraw.h"
#include "engine/zoSound.h"
#include "engine/zoSystem.h"
#include "game/game_state.h"
#include "game/keys.h"
#include "game/shell.h"
#include "game/weapons.h"
#include "layout/layout.h"
#include "patterns/pool_core.h"
#include "world/sprite_handles.h"
#include "world/tables_park.h"
#include "world/tables_powerup.h"
#include "world/tables_ship.h"

// Virtual-key codes of the play keys, in PlayKeyState order: the order they
// are read in each frame.
static constexpr int32_t PlayKeyCode[PlayKeyCount] = {
    KeyLeftArrow, KeyRightArrow, KeyUpArrow, KeyDownArrow, KeyC, KeyV, KeyB, KeyN, KeyM, KeyShift, KeyCtrl,
};

constexpr float ShipSpeed = 160.0f;  // px/s along each axis

// Where the ship's top-left corner may fly, for 640x480; the field keeps the
// 60-pixel ship inside its 360 pixels.
constexpr int32_t FlyLeft = 140;
constexpr int32_t FlyRight = 440;
constexpr int32_t FlyTop = 100;
constexpr int32_t FlyBottom = 420;

constexpr float ExhaustFromClock = 70.0f;  // the flame stays hidden at the start of a stage
constexpr int32_t ExhaustFrames = 3;
constexpr int32_t CursorOffset = 30;       // a mouse-steered ship centres on the cursor

constexpr int32_t DeathFrames = 50;
constexpr int32_t RecoveryFrames = 249;
constexpr int32_t RingSize = 16;
constexpr int32_t RingCount = DeathFragmentCount / RingSize;
// Frame of the death sequence in which each ring bursts out.
static constexpr int32_t RingLaunchAge[RingCount] = {1, 10, 20, 30, 40};
// The last ring takes one point of energy per fragment: a death costs 16.
constexpr int32_t CostlyRing = 4;
constexpr float FragmentAimX = 20.0f;  // the rings are turned to face this screen point
constexpr float FragmentAimY = 20.0f;
constexpr float FragmentMargin = 60.0f;  // a fragment's size: gone once wholly off screen
constexpr int32_t FragmentCell = 60;
constexpr int32_t FragmentRowSteps = 7;  // steps 1..7 walk row 0, 9..14 row 1
constexpr int32_t FragmentCycle = 15;

static bool Held(int32_t key) { return PlayKeyState[key] == KeyHeld; }

void ReadPlayControls() {
  for (int32_t k = 0; k < PlayKeyCount; k++) zoSystem::ReadKey(PlayKeyCode[k], PlayKeyState[k]);

  // The later key of a pair wins.
  if (Held(PlayKeyLeft)) Ship.vx = -ShipSpeed;
  if (Held(PlayKeyRight)) Ship.vx = ShipSpeed;
  if (Held(PlayKeyUp)) Ship.vy = -ShipSpeed;
  if (Held(PlayKeyDown)) Ship.vy = ShipSpeed;

  // The mouse buttons are not key states: no transition blocks them.
  if (Held(PlayKeyShift) || MouseState.heldLeft != 0) FireMainShot();
  if (Held(PlayKeyCtrl) || MouseState.heldRight != 0) FireSpreadShot();
  if (Held(PlayKeyC)) FireMainShot();
  if (Held(PlayKeyV)) FireTripleShot();
  if (Held(PlayKeyB)) FireSpreadShot();
  if (Held(PlayKeyN)) FireMissiles();
  if (Held(PlayKeyM)) FireVolley();
}

void MoveShip() {
  Ship.vx = 0.0f;
  Ship.vy = 0.0f;
  ReadPlayControls();

  const float left = static_cast<float>(FlyLeft + Layout.FieldLeft - 140);
  const float right = static_cast<float>(FlyRight + Layout.FieldLeft - 140);
  const float top = static_cast<float>(FlyTop + Layout.ExtraHeight);
  const float bottom = static_cast<float>(FlyBottom + Layout.ExtraHeight);

  Ship.x = Ship.x + Ship.vx * FrameDelta;
  if (Ship.x < left) {
    Ship.x = left;
  } else if (Ship.x > right) {
    Ship.x = right;
  }
  Ship.y = Ship.y + Ship.vy * FrameDelta;
  if (Ship.y < top) {
    Ship.y = top;
  } else if (Ship.y > bottom) {
    Ship.y = bottom;
  }
}

static void ParkFragments() {
  for (DeathFragmentRecord& fragment : DeathFragment) ParkRecord(fragment);
}

void UpdateShip() {
  const int32_t x = ScreenInt(Ship.x);
  const int32_t y = ScreenInt(Ship.y);
  if (StageClock >= ExhaustFromClock) {
    const int32_t e = Ship.exhaustFrame;
    zoDraw::DrawObject(x, y, SprMyme1f1, 60 * e, 0, 60 * e + 60, 80);
    Ship.exhaustFrame = (e + 1) % ExhaustFrames;
  }
  zoDraw::DrawObject(x, y, SprMyme1, 180, 0, 240, 70);

  // After drawing: the picture shows where the last MoveShip left the ship,
  // and the next MoveShip applies the limits to the cursor's place.
  if (SteeringMode == SteeringMouse) {
    Ship.x = static_cast<float>(MouseState.x - CursorOffset);
    Ship.y = static_cast<float>(MouseState.y - CursorOffset);
  }

  if (ShipAlive == 0) {
    if (ShipRecovering == 1) {
      // A hit while recovering is undone, and the frame is not counted.
      ShipAlive = 1;
    } else if (NoDeathFlag != 1) {
      UpdateDeathFragments();
      DrawDeathFragments();
      MoveDeathFragments();
      zoSound::Play(SndBom, -1);
      PoweredShotsFlag = 0;
      FastShotsFlag = 0;
    }
  } else if (ShipRecovering == 1) {
    RecoveryCounter += 1;
    if (RecoveryCounter >= RecoveryFrames) {
      RecoveryCounter = 0;
      ShipRecovering = 0;
      ShipAlive = 1;
      ParkFragments();
    }
  }
}

void UpdateDeathFragments() {
  // All records age together, so any one's age is the sequence's frame.
  for (DeathFragmentRecord& fragment : DeathFragment) fragment.age += 1;
  const int32_t age = DeathFragment[0].age;
  if (age == DeathFrames) {
    ShipAlive = 1;
    ShipRecovering = 1;
  }

  for (int32_t r = 0; r < RingCount; r++) {
    if (age != RingLaunchAge[r]) continue;
    for (int32_t k = r * RingSize; k < (r + 1) * RingSize; k++) {
      DeathFragmentRecord& fragment = DeathFragment[k];
      if (fragment.launched != 0) continue;
      fragment.launched = 1;
      fragment.x = Ship.x;
      fragment.y = Ship.y;
      fragment.speed = static_cast<float>(120 + GameRand() % 100);
      // Turned by the record's index: a ring's 16 fragments fan out evenly.
      const double towardCorner = std::atan2(static_cast<double>(FragmentAimY - fragment.y),
                                             static_cast<double>(FragmentAimX - fragment.x));
      fragment.angle = static_cast<float>(towardCorner + k * M_PI / 8.0);
      if (r == CostlyRing) Energy -= 1;
    }
  }
}

void DrawDeathFragments() {
  // Idle fragments are drawn too: they lie parked off screen.
  for (DeathFragmentRecord& fragment : DeathFragment) {
    const int32_t left = FragmentCell * fragment.column;
    const int32_t top = FragmentCell * fragment.row;
    zoDraw::DrawObject(ScreenInt(fragment.x), ScreenInt(fragment.y), SprGfbak1, left, top,
                       left + FragmentCell, top + FragmentCell);
    // Row 0 columns 0..7, then row 1 columns 1..7: row 1's first cell is never shown.
    fragment.step += 1;
    if (fragment.step <= FragmentRowSteps) {
      fragment.column += 1;
      fragment.row = 0;
    } else if (fragment.step == FragmentRowSteps + 1) {
      fragment.column = 1;
      fragment.row = 1;
    } else if (fragment.step < FragmentCycle) {
      fragment.column += 1;
      fragment.row = 1;
    } else {
      fragment.step = 0;
      fragment.column = 0;
      fragment.row = 0;
    }
  }
}

void MoveDeathFragments() {
  for (DeathFragmentRecord& fragment : DeathFragment) {
    if (fragment.launched == 0) continue;
    StepAngle(fragment.x, fragment.y, fragment.angle, fragment.speed, 1.0f);
    if (BeyondScreen(fragment.x, fragment.y, FragmentMargin)) {
      fragment.launched = 0;
      fragment.x = ParkX;
      fragment.y = ParkY;
    }
  }
}
