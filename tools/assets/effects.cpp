/*
 * Painting helpers for fire, hull plating and shots, built on shapes and noise. A heat ramp gives
 * fire colours, metal returns a shader evaluated per pixel, and the orb, bolt, flame and explosion
 * routines layer glows, fills and strokes onto a canvas. explosionFrame fills one square cell per
 * call, so a sheet of frames comes from calling it with rising t and different cell origins.
 */
#include "tools/assets/effects.h"

#include <algorithm>
#include <cmath>

#include "tools/assets/noise.h"

namespace {
constexpr float kPi = 3.14159265f;
}

Rgb fireColour(float heat) {
  static const Rgb kRamp[] = {rgb8(52, 40, 40), rgb8(120, 30, 14), rgb8(220, 70, 14), rgb8(255, 150, 30),
                              rgb8(255, 226, 110), rgb8(255, 255, 240)};
  // Six stops make five segments: heat 0.5 gives h 2.5, halfway between the third and fourth
  // stops.
  float h = std::clamp(heat, 0.0f, 1.0f) * 5.0f;
  // Capping at 4 makes heat 1 land at the end of the last segment instead of reading past the
  // ramp.
  int i = std::min(4, static_cast<int>(h));
  return mix(kRamp[i], kRamp[i + 1], h - i);
}

Shader metal(Rgb base, std::uint32_t seed, float grain, float plate) {
  // Captures by value so the shader stays usable after this call returns.
  return [=](float x, float y) {
    // Plates of slightly different tone, fine grain on top, and a lighter rim at each plate's top-left.
    const float plateW = plate * 1.6f;
    // Plates are 1.6 times wider than tall; the default plate of 10 gives 16 x 10 pixel plates.
    float px = std::floor(x / plateW), py = std::floor(y / plate);
    float tone = valueNoise(px * 7.31f + 0.5f, py * 3.17f + 0.5f, seed);
    float fine = fractalNoise(x / 3.0f, y / 3.0f, seed + 9, 2);
    float fx = x - px * plateW, fy = y - py * plate;
    // The first row and column of each plate are lighter, and its last row is darker.
    float rim = (fx < 1.0f || fy < 1.0f) ? 0.12f : ((fy > plate - 1) ? -0.12f : 0.0f);
    // With grain 0.25 the plate tone moves brightness by up to about 12.5 percent either way.
    return scaled(base, 1.0f + grain * (tone - 0.5f) + 0.3f * grain * (fine - 0.5f) + rim);
  };
}

void energyOrb(Canvas& c, float cx, float cy, float radius, Rgb body, Rgb halo) {
  glow(c, cx, cy, radius * 1.25f, halo, 0.9f, 1.6f);
  fillCircle(c, cx, cy, radius * 0.72f, radialGradient(cx - radius * 0.15f, cy - radius * 0.15f, radius * 0.72f,
                                                         mix(body, {1, 1, 1}, 0.75f), body));
  glow(c, cx - radius * 0.12f, cy - radius * 0.12f, radius * 0.45f, {1, 1, 1}, 0.9f, 1.5f);
}

void plasmaBolt(Canvas& c, float cx, float cy, float length, float width, float angle, Rgb core, Rgb halo) {
  // Angle 0 points up: dx is 0 and dy is minus half the length.
  float dx = std::sin(angle) * length / 2, dy = -std::cos(angle) * length / 2;
  glowLine(c, cx - dx, cy - dy, cx + dx, cy + dy, width * 1.3f, halo, 0.8f, 1.4f);
  // The inner strokes are shorter and reach further forward than back, so the bolt's bright end
  // leads.
  strokeLine(c, cx - dx * 0.8f, cy - dy * 0.8f, cx + dx * 0.9f, cy + dy * 0.9f, width * 0.7f, solid(mix(core, halo, 0.3f)));
  strokeLine(c, cx - dx * 0.6f, cy - dy * 0.6f, cx + dx * 0.85f, cy + dy * 0.85f, std::max(1.5f, width * 0.3f), solid(core));
}

void thrusterFlame(Canvas& c, float x, float y, float dx, float dy, float length, float width, float flicker,
                   std::uint32_t seed, Rgb hot, Rgb cool) {
  // (dx, dy) must be non-zero; it is normalised to a unit direction.
  float len = std::sqrt(dx * dx + dy * dy);
  dx /= len;
  dy /= len;
  // Two circles per pixel of length keep the flame body continuous.
  const int steps = static_cast<int>(length * 2);
  for (int i = 0; i <= steps; ++i) {
    float t = static_cast<float>(i) / steps;
    float wobble = (valueNoise(t * 6.0f, flicker * 3.0f, seed) - 0.5f) * width * 0.35f;
    float px = x + dx * length * t - dy * wobble, py = y + dy * length * t + dx * wobble;
    // The radius tapers to zero at the tip, and pieces under 0.3 pixels are skipped.
    float w = width * (1.0f - t) * (0.7f + 0.3f * std::sin(t * kPi * 0.9f + 0.3f)) * 0.5f;
    if (w < 0.3f) continue;
    Rgb col = mix(hot, cool, std::min(1.0f, t * 1.4f));
    fillCircle(c, px, py, w, solid(col), 0.5f * (1.0f - t * 0.6f));
    if (t < 0.35f) fillCircle(c, px, py, w * 0.45f, solid(mix({1, 1, 1}, hot, t * 2.5f)), 0.7f);
  }
  glow(c, x, y, width * 0.9f, hot, 0.6f, 2.0f);
}

void explosionFrame(Canvas& c, int ox, int oy, int size, float t, std::uint32_t seed, const BlastStyle& style) {
  const float half = size / 2.0f;
  const float cx = ox + half, cy = oy + half;
  // Ease-out growth: at t 0.5, grow is 0.75, so the ball swells fast and then slows.
  const float grow = 1.0f - (1.0f - t) * (1.0f - t);
  const float radius = half * (style.startRadius + (style.endRadius - style.startRadius) * grow);
  const float heat = 1.0f - t;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float px = ox + x + 0.5f - cx, py = oy + y + 0.5f - cy;
      float d = std::sqrt(px * px + py * py);
      float ang = std::atan2(py, px);
      // Lumpy rim from noise around the circle.
      float lump = fractalNoise(std::cos(ang) * 2.2f + 10, std::sin(ang) * 2.2f + 10 + t * 1.5f, seed, 3);
      // Noise varies the rim by direction, so the fireball is lumpy instead of round.
      float rim = radius * (0.78f + 0.45f * lump);
      if (d > rim) continue;
      float inner = d / rim;
      float texture = fractalNoise(px / (size * 0.12f), py / (size * 0.12f) - t * 2.0f, seed + 3, 3);
      float localHeat = heat * (1.15f - 0.75f * inner) + 0.35f * (texture - 0.5f);
      // Late frames: the ball breaks up into drifting smoke.
      float dissolve = style.smokeLate * t * t * 1.3f;
      // The first factor fades the outermost sixth of the ball; the second removes low-texture
      // patches as dissolve grows with t.
      float coverage = std::clamp((1.0f - inner) * 6.0f, 0.0f, 1.0f) * std::clamp((texture - dissolve) * 4.0f + 0.6f, 0.0f, 1.0f);
      // After t 0.6 the heat drops off: at t 0.9 it is scaled by 0.7.
      if (t > 0.6f) localHeat *= 1.0f - (t - 0.6f);
      Rgb col = fireColour(localHeat);
      col = {col.r * style.tint.r, col.g * style.tint.g, col.b * style.tint.b};
      c.blend(ox + x, oy + y, col, coverage);
    }
  // Bright flash in the first frames.
  if (t < 0.35f) glow(c, cx, cy, radius * 0.9f, {1.0f, 0.95f, 0.8f}, (0.35f - t) * 3.0f, 1.5f);
  // The generator does not depend on t, so each spark keeps its direction and speed across frames
  // and only moves outward with grow.
  Lcg rng(seed * 31 + 5);
  for (int i = 0; i < style.sparks; ++i) {
    float a = rng.range(0, 2 * kPi), speed = rng.range(0.5f, 1.0f);
    float dist = half * 0.15f + half * 0.8f * speed * grow;
    float sx = cx + std::cos(a) * dist, sy = cy + std::sin(a) * dist;
    // Sparks are not drawn in the last tenth of the life.
    if (t < 0.9f) {
      float trail = half * 0.12f * (1 - t);
      strokeLine(c, sx - std::cos(a) * trail, sy - std::sin(a) * trail, sx, sy, 1.2f,
                 solid(fireColour(0.95f - t * 0.6f)), 1.0f - t);
    }
  }
}
