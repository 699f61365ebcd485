/*
 * Paints battle damage onto a hull already drawn on the canvas, treating coverage above 0.9 as
 * hull. Three passes draw scorch ellipses, cracks with a glowing core, and small fires, and their
 * counts grow with level. The same seed and level always give the same damage.
 */
#include "tools/assets/boss_damage.h"

#include <cmath>
#include <vector>

#include "tools/assets/effects.h"
#include "tools/assets/noise.h"

namespace {

// A random spot that lies on the hull, or false after a few misses.
bool pickOnHull(const Canvas& c, Lcg& rng, float& x, float& y) {
  // After 40 misses a mark is skipped, so a sparse hull may get fewer marks than the loop counts.
  for (int tries = 0; tries < 40; ++tries) {
    x = rng.range(0.1f, 0.9f) * c.width();
    y = rng.range(0.1f, 0.9f) * c.height();
    if (c.coverage(static_cast<int>(x), static_cast<int>(y)) > 0.9f) return true;
  }
  return false;
}

}  // namespace

void addBattleDamage(Canvas& c, int level, std::uint32_t seed) {
  // Mixing level into the seed gives each level its own random sequence from one seed.
  Lcg rng(seed + level * 977u);
  // Sizes are tuned for a 440-pixel-wide hull; a 220-wide canvas halves them.
  const float unit = c.width() / 440.0f;
  float x, y;
  for (int i = 0; i < 6 * level; ++i)
    if (pickOnHull(c, rng, x, y)) {
      // Scorches grow with level: level 3 multiplies the radius by 1.4.
      float r = rng.range(12, 30) * unit * (0.8f + 0.2f * level);
      shadeEllipse(c, x, y, r * 1.3f, r, {0.25f, 0.22f, 0.2f}, 0.9f);
    }
  for (int i = 0; i < 3 * level; ++i)
    if (pickOnHull(c, rng, x, y)) {
      std::vector<Point> crack{{x, y}};
      float a = rng.range(0, 6.283f);
      for (int s = 0; s < 6 + 2 * level; ++s) {
        a += rng.range(-0.9f, 0.9f);
        Point last = crack.back();
        Point next{last.x + std::cos(a) * 7 * unit, last.y + std::sin(a) * 7 * unit};
        if (c.coverage(static_cast<int>(next.x), static_cast<int>(next.y)) < 0.9f) break;  // cracks stay on the hull
        crack.push_back(next);
      }
      for (size_t s = 1; s < crack.size(); ++s) {
        shadeLine(c, crack[s - 1].x, crack[s - 1].y, crack[s].x, crack[s].y, 3.5f * unit, {0.15f, 0.12f, 0.12f}, 1);
        strokeLine(c, crack[s - 1].x, crack[s - 1].y, crack[s].x, crack[s].y, 1.2f * unit, solid(rgb8(255, 150, 50)), 0.9f);
      }
    }
  // Level 1 gives one fire and level 3 gives five.
  for (int i = 0; i < 2 * level - 1; ++i)
    if (pickOnHull(c, rng, x, y)) {
      float r = rng.range(8, 14) * unit;
      glow(c, x, y, r * 1.8f, rgb8(255, 110, 30), 0.8f);
      for (int f = 0; f < 3; ++f)
        fillCircle(c, x + rng.range(-r, r) * 0.5f, y - f * r * 0.45f, r * (0.55f - f * 0.13f), solid(fireColour(0.85f - f * 0.15f)), 0.9f);
    }
}
