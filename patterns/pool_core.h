// What every bullet family shares: the float-to-pixel conversion, the aim
// rule's pieces, the straight angle step, the hit test against the ship and the
// drawing of a still picture or an animated sheet.
#pragma once
#include <cstddef>
#include <cstdint>

#include "world/sprite_handles.h"
#include "world/tables_park.h"

constexpr float PiF = 3.1415927f;
constexpr float HalfPiF = 1.5707964f;  // the aim rule's angle when dx is 0

// A family's row for the pool (rows carry a `pool` id); null when it has none.
template <typename Row, size_t N>
inline const Row* FindPoolRow(const Row (&rows)[N], int32_t pool) {
  for (const Row& row : rows) {
    if (row.pool == pool) return &row;
  }
  return nullptr;
}

// Truncates toward zero, saturating: a record that drifted far away still
// lands off screen instead of overflowing.
int32_t ScreenInt(float v);

// atan(dy / dx): the quotient in single precision, the arc tangent in double,
// rounded to single. dx must not be 0.
float AimAtan(float dy, float dx);
// The aim rule adds pi when the aim point lies left of the muzzle, or straight
// above it or on it.
inline bool AimTurnsBack(float dx, float dy) { return dx < 0.0f || (dx == 0.0f && dy <= 0.0f); }

// One frame of flight along the angle (sign +1) or against it (sign -1):
// y first, then x, each term (sin * speed) * FrameDelta in single precision.
void StepAngle(float& x, float& y, float angle, float speed, float sign);

// A pool's hit box relative to the ship's top-left corner, bounds included.
struct HitBox {
  float lowX, highX;
  float lowY, highY;
};
// Clears ShipAlive when (x, y) lies in the box; nothing once the ship is hit.
void HitShip(float x, float y, const HitBox& box);

// Off the screen by more than the margin: a group's first-record test and the
// unit bullets' test (x + m < 0, x > width, y + m < 0, y > height).
bool BeyondScreen(float x, float y, float margin);

// A record's picture: one still rectangle, or a row of equal frames of which
// the record's frame is drawn and then advanced.
struct PoolPicture {
  const SpriteHandle* sprite;  // the handle LoadGameAssets fills
  int32_t left, top, right, bottom;  // frame 0's source rectangle
  int32_t frames;                    // 1: still; else frames of (right - left) side by side
};
void DrawPoolRecord(const PoolPicture& picture, float x, float y, int32_t& frame);

// The fire schedule of the group, spread and ring pools: every record of a pool
// keeps the same timer. A call steps them all, wrapping at the period (written
// so a timer at its limit cannot overflow), then offers each record of group k,
// lowest first, to launch(record, groupBase) when its timer meets threshold k.
template <typename Record, typename Launch>
inline void RunTimerSchedule(Record* records, int32_t count, int32_t period, int32_t groupSize,
                             const int32_t* thresholds, int32_t groups, Launch launch) {
  for (int32_t r = 0; r < count; r++) {
    records[r].timer = records[r].timer >= period - 1 ? 0 : records[r].timer + 1;
  }
  for (int32_t k = 0; k < groups; k++) {
    const int32_t base = k * groupSize;
    for (int32_t r = base; r < base + groupSize && r < count; r++) {
      if (records[r].timer == thresholds[k]) launch(r, base);
    }
  }
}

// Idle: zeroed and waiting at the park position.
template <typename Record>
inline void ParkRecord(Record& r) {
  r = Record{};
  r.x = ParkX;
  r.y = ParkY;
}
// A record that left the screen: only its flag and place change, so the pool's
// shared timer and the record's animation frame run on.
template <typename Record>
inline void RetireRecord(Record& r) {
  r.active = 0;
  r.x = ParkX;
  r.y = ParkY;
}
