// Enemy bullets: hard-edged round shots with a dark rim, a bright saturated body and a white-hot core, so that
// each one stands out against the backdrop, the bosses, the explosions and the debris.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/assets/picture_book.h"
#include "tools/assets/shapes.h"

namespace {

constexpr float kPi = 3.14159265f;

struct BulletSheet {
  const char* path;
  int size, frames;
  bool animated;            // frames spin a sparkle and pulse the core; otherwise each frame has its own colour
  std::vector<Rgb> colours; // one colour for animated sheets, one per frame otherwise
  float radius;             // fraction of the frame's half size, rim included
};

// The rim is nearly black but keeps a trace of the body colour; pure black would be the colour key.
Rgb rimOf(Rgb body) { return mix(rgb8(14, 8, 22), body, 0.08f); }

Canvas bulletSheet(const BulletSheet& s) {
  Canvas c(s.size * s.frames, s.size);
  for (int f = 0; f < s.frames; ++f) {
    const float cx = f * s.size + s.size / 2.0f, cy = s.size / 2.0f;
    const float phase = 2 * kPi * f / s.frames;
    const Rgb body = s.colours[s.animated ? 0 : f % s.colours.size()];
    const float r = s.size / 2.0f * s.radius;
    const float rim = std::max(1.6f, r * 0.16f);
    const float inner = r - rim;
    fillCircle(c, cx, cy, r, solid(rimOf(body)));
    // Body: light at the middle, full colour towards the rim, a thin lighter ring just inside the rim.
    fillCircle(c, cx, cy, inner, radialGradient(cx, cy, inner, mix(body, {1, 1, 1}, 0.55f), body));
    strokeEllipse(c, cx, cy, inner - 0.9f, inner - 0.9f, 1.0f, solid(mix(body, {1, 1, 1}, 0.3f)), 0.8f);
    float core = inner * (s.animated ? 0.46f + 0.08f * std::sin(phase) : 0.5f);
    if (s.animated) {
      // A four-point sparkle turning with the frames, kept inside the body.
      for (int k = 0; k < 4; ++k) {
        float a = phase / 2 + k * kPi / 2;
        strokeLine(c, cx, cy, cx + std::cos(a) * inner * 0.8f, cy + std::sin(a) * inner * 0.8f,
                   std::max(1.0f, inner * 0.22f), solid(mix(body, {1, 1, 1}, 0.8f)));
      }
    }
    fillCircle(c, cx, cy, core, solid({1, 1, 1}));
  }
  return c;
}

}  // namespace

void paintBullets(PictureBook& book) {
  // Light, saturated colours: each reads against the grey-blue and the purple boss, the dark backdrops and fire.
  const Rgb red = rgb8(255, 70, 60), orange = rgb8(255, 150, 30), yellow = rgb8(255, 235, 40),
            lime = rgb8(150, 255, 40), green = rgb8(60, 250, 110), cyan = rgb8(40, 230, 255),
            blue = rgb8(90, 150, 255), violet = rgb8(190, 120, 255), pink = rgb8(255, 90, 210);
  const std::vector<BulletSheet> sheets = {
      {"IMAGE/VAL1.BMP", 16, 16, true, {yellow}, 0.9f},
      {"IMAGE/VAL16241.BMP", 16, 24, true, {orange}, 0.9f},
      {"IMAGE/VAL20241.BMP", 20, 24, true, {lime}, 0.85f},
      {"IMAGE/VALL20.BMP", 20, 1, false, {red}, 0.85f},
      {"IMAGE/VAL402.BMP", 40, 5, false, {red, orange, yellow, green, cyan}, 0.6f},
      {"IMAGE/VAL404.BMP", 40, 7, false, {red, orange, yellow, green, cyan, blue, violet}, 0.6f},
      {"IMAGE/VAL405.BMP", 40, 5, false, {blue, violet, cyan, pink, cyan}, 0.6f},
      {"IMAGE/VAL40L.BMP", 40, 1, false, {pink}, 0.8f},
      {"IMAGE/VAL40L2.BMP", 40, 1, false, {cyan}, 0.8f},
      {"IMAGE/VALL301.BMP", 30, 1, false, {red}, 0.7f},
      {"IMAGE/VALL302.BMP", 30, 1, false, {yellow}, 0.7f},
      {"IMAGE/VAL3015A.BMP", 30, 1, false, {green}, 0.7f},
      {"IMAGE/VAL3016A.BMP", 30, 1, false, {yellow}, 0.7f},
      {"IMAGE/VAL3017A.BMP", 30, 1, false, {cyan}, 0.6f},
      {"IMAGE/VAL3018A.BMP", 30, 1, false, {pink}, 0.6f},
  };
  for (const BulletSheet& s : sheets) book.add(s.path, bulletSheet(s), EdgeMode::Hard);
}
