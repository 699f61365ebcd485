#include "patterns/falling.h"

#include "engine/zoSystem.h"
#include "layout/layout.h"

// Idle records drift too: arming sets x afresh, so their drift is never seen.
static void Drift(FallingBullet* records, int32_t count, const FallingMotion& motion) {
  for (int32_t r = 0; r < count; r++) {
    const float drift = motion.drift[r % motion.groupSize];
    if (drift != 0.0f) records[r].x = records[r].x + drift * FrameDelta;
  }
}

void MoveFallingPool(FallingBullet* records, int32_t count, const FallingMotion& motion) {
  if (motion.groupSize < 1 || motion.groupSize > MaxFallingGroup) return;
  const float bottom = static_cast<float>(Layout.ScreenHeight);
  if (motion.driftMode == DriftOncePerFrame) Drift(records, count, motion);
  for (int32_t r = 0; r < count; r++) {
    // A pellet sees only the drift steps taken up to its own turn.
    if (motion.driftMode == DriftEveryTurn) Drift(records, count, motion);
    FallingBullet& rec = records[r];
    if (rec.active == 0) continue;
    rec.y = rec.y + motion.fall * FrameDelta;
    // No side or top limit: a record that drifted out falls on, clipped, until
    // it passes the bottom.
    if (rec.y > bottom) {
      RetireRecord(rec);
      continue;
    }
    HitShip(rec.x, rec.y, motion.box);
  }
}
