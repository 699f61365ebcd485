/*
 * Shared helpers for all bullet families: movers call StepAngle for one frame of flight and
 * HitShip per record, and drawers call DrawPoolRecord, which converts the float position with
 * ScreenInt and advances the record's animation frame through its reference.
 */
#include "patterns/pool_core.h"

#include <cmath>

#include "engine/zoDraw.h"
#include "engine/zoSystem.h"
#include "layout/layout.h"
#include "world/tables_ship.h"

int32_t ScreenInt(float v) {
  // The negated test catches NaN as well as anything at or below -2^31; v != v tells the two
  // apart.
  if (!(v > -2147483648.0f)) return v != v ? 0 : INT32_MIN;  // NaN lands on 0
  // 2^31 is the smallest float past INT32_MAX, so the cast below only sees values that fit.
  if (v >= 2147483648.0f) return INT32_MAX;
  return static_cast<int32_t>(v);
}

float AimAtan(float dy, float dx) {
  const float q = dy / dx;
  return static_cast<float>(std::atan(static_cast<double>(q)));
}

void StepAngle(float& x, float& y, float angle, float speed, float sign) {
  const float s = static_cast<float>(std::sin(static_cast<double>(angle)));
  const float c = static_cast<float>(std::cos(static_cast<double>(angle)));
  const float dy = (s * speed) * FrameDelta;
  const float dx = (c * speed) * FrameDelta;
  if (sign >= 0.0f) {
    y = y + dy;
    x = x + dx;
  } else {
    y = y - dy;
    x = x - dx;
  }
}

void HitShip(float x, float y, const HitBox& box) {
  if (ShipAlive == 0) return;
  const float dx = x - Ship.x;
  const float dy = y - Ship.y;
  if (dx >= box.lowX && dx <= box.highX && dy >= box.lowY && dy <= box.highY) ShipAlive = 0;
}

bool BeyondScreen(float x, float y, float margin) {
  return x + margin < 0.0f || x > static_cast<float>(Layout.ScreenWidth) || y + margin < 0.0f ||
         y > static_cast<float>(Layout.ScreenHeight);
}

void DrawPoolRecord(const PoolPicture& picture, float x, float y, int32_t& frame) {
  int32_t left = picture.left;
  int32_t right = picture.right;
  if (picture.frames > 1) {
    const int32_t w = picture.right - picture.left;
    // Frames sit side by side: with 20-pixel frames, frame 3 reads columns 60 to 80.
    left += w * frame;
    right += w * frame;
  }
  zoDraw::DrawObject(ScreenInt(x), ScreenInt(y), *picture.sprite, left, picture.top, right,
                     picture.bottom);
  if (picture.frames > 1) {
    frame += 1;
    if (frame >= picture.frames) frame = 0;
  }
}
