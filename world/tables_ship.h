// The player's ship, its state block and the fragments of its death sequence.
#pragma once
#include <cstdint>

struct ShipRecord {
  float x, y;            // top-left of the 60x70 ship picture
  float vx, vy;          // px/s, set anew every frame from the controls
  int32_t exhaustFrame;  // 0..2, cell of the exhaust sheet
};

struct DeathFragmentRecord {
  int32_t launched;  // 0 idle, 1 flying
  float x, y;        // top-left of the 60x60 fragment
  float angle;       // radians, 0 right, pi/2 down
  float speed;       // px/s
  int32_t column;    // 0..7, cell column on the fragment sheet
  int32_t row;       // 0..1, cell row
  int32_t step;      // 0..14, animation step
  int32_t age;       // frames since the death sequence began
};

// Play keys, in the order the controls read them each frame.
enum : int32_t {
  PlayKeyLeft, PlayKeyRight, PlayKeyUp, PlayKeyDown,
  PlayKeyC, PlayKeyV, PlayKeyB, PlayKeyN, PlayKeyM,
  PlayKeyShift, PlayKeyCtrl,
  PlayKeyCount
};

constexpr int32_t DeathFragmentCount = 80;  // five rings of 16

extern ShipRecord Ship;
extern int32_t ShipAlive;        // 0 from a hit until the death sequence ends
extern int32_t ShipRecovering;   // 1 while further hits are undone
extern int32_t RecoveryCounter;  // frames of the current recovery
extern int32_t MusicCounter;     // unpaused stage-1 and ending frames since the last reset
extern int32_t PlayKeyState[PlayKeyCount];  // kept from frame to frame; no reset touches them
extern DeathFragmentRecord DeathFragment[DeathFragmentCount];
