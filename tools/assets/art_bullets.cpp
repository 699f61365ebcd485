// Enemy bullets: glowing round shots by size and colour family, some with animation frames.
#include <cmath>
#include <vector>

#include "tools/assets/effects.h"
#include "tools/assets/picture_book.h"

namespace {

constexpr float kPi = 3.14159265f;

struct BulletSheet {
  const char* path;
  int size, frames;
  bool animated;            // frames pulse and spin; otherwise each frame has its own colour
  std::vector<Rgb> colours; // one colour for animated sheets, one per frame otherwise
  float radius;             // fraction of the frame's half size
};

Canvas bulletSheet(const BulletSheet& s) {
  Canvas c(s.size * s.frames, s.size);
  for (int f = 0; f < s.frames; ++f) {
    const float cx = f * s.size + s.size / 2.0f, cy = s.size / 2.0f;
    const float phase = 2 * kPi * f / s.frames;
    const Rgb colour = s.colours[s.animated ? 0 : f % s.colours.size()];
    float r = s.size / 2.0f * s.radius * (s.animated ? 1.0f + 0.08f * std::sin(phase) : 1.0f);
    energyOrb(c, cx, cy, r, colour, colour);
    strokeEllipse(c, cx, cy, r * 0.8f, r * 0.8f, std::max(1.0f, r * 0.12f), solid(mix(colour, {1, 1, 1}, 0.4f)), 0.9f);
    if (s.animated) {
      // A four-point sparkle turning with the frames.
      for (int k = 0; k < 4; ++k) {
        float a = phase / 2 + k * kPi / 2;
        glowLine(c, cx, cy, cx + std::cos(a) * r * 0.95f, cy + std::sin(a) * r * 0.95f, std::max(1.2f, r * 0.18f),
                 {1, 1, 1}, 0.6f + 0.3f * std::sin(phase), 1.2f);
      }
    }
  }
  return c;
}

}  // namespace

void paintBullets(PictureBook& book) {
  const Rgb red = rgb8(255, 60, 50), orange = rgb8(255, 150, 40), yellow = rgb8(250, 230, 60), green = rgb8(70, 240, 90),
            cyan = rgb8(60, 220, 255), blue = rgb8(70, 110, 255), violet = rgb8(170, 80, 255), pink = rgb8(255, 90, 200);
  const std::vector<BulletSheet> sheets = {
      {"IMAGE/VAL1.BMP", 16, 16, true, {pink}, 0.85f},
      {"IMAGE/VAL16241.BMP", 16, 24, true, {orange}, 0.85f},
      {"IMAGE/VAL20241.BMP", 20, 24, true, {violet}, 0.85f},
      {"IMAGE/VALL20.BMP", 20, 1, false, {red}, 0.85f},
      {"IMAGE/VAL402.BMP", 40, 5, false, {red, orange, yellow, green, cyan}, 0.6f},
      {"IMAGE/VAL404.BMP", 40, 7, false, {red, orange, yellow, green, cyan, blue, violet}, 0.6f},
      {"IMAGE/VAL405.BMP", 40, 5, false, {blue, violet, cyan, pink, cyan}, 0.6f},
      {"IMAGE/VAL40L.BMP", 40, 1, false, {pink}, 0.85f},
      {"IMAGE/VAL40L2.BMP", 40, 1, false, {cyan}, 0.85f},
      {"IMAGE/VALL301.BMP", 30, 1, false, {red}, 0.7f},
      {"IMAGE/VALL302.BMP", 30, 1, false, {violet}, 0.7f},
      {"IMAGE/VAL3015A.BMP", 30, 1, false, {green}, 0.7f},
      {"IMAGE/VAL3016A.BMP", 30, 1, false, {yellow}, 0.7f},
      {"IMAGE/VAL3017A.BMP", 30, 1, false, {cyan}, 0.6f},
      {"IMAGE/VAL3018A.BMP", 30, 1, false, {pink}, 0.6f},
  };
  for (const BulletSheet& s : sheets) book.add(s.path, bulletSheet(s));
}
