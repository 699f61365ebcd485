// Scrolling backdrop tiles (they repeat top to bottom), the stage-1 base and the star sprites. All of it stays
// dim and hard-edged: the bullets flying over it are the bright things on the field.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/assets/effects.h"
#include "tools/assets/noise.h"
#include "tools/assets/picture_book.h"
#include "tools/assets/star_streaks.h"

namespace {

constexpr int kTileW = 360, kTileH = 480;
constexpr float kPi = 3.14159265f;

// Brightest luminance any backdrop or star pixel may have (0..1); the bullets' cores are white.
constexpr float kBackdropCeiling = 0.47f;

float luminance(Rgb c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// Rolls off whatever would shine brighter than the ceiling, keeping the darker tones as painted.
void keepDim(Canvas& c) {
  const float knee = kBackdropCeiling * 0.7f, room = kBackdropCeiling - knee;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      float l = luminance(c.colour(x, y));
      if (l <= knee) continue;
      float target = knee + room * (1.0f - std::exp(-(l - knee) / room));
      c.multiply(x, y, scaled({1, 1, 1}, target / l), 1);
    }
}

// Draws something three times a tile apart so whatever crosses the top or bottom edge comes back at the other.
template <typename F>
void wrapped(F draw) {
  for (float dy : {-static_cast<float>(kTileH), 0.0f, static_cast<float>(kTileH)}) draw(dy);
}

// Noise that repeats every tile height; cell is the feature size in pixels and must divide 480.
float tileNoise(float x, float y, float cell, std::uint32_t seed, int octaves) {
  return fractalNoise(x / cell, y / cell, seed, octaves, 1 << 16, static_cast<int>(kTileH / cell));
}

// Deep space with nebula clouds and faint distant stars; fully opaque.
Canvas deepSpace() {
  Canvas c(kTileW, kTileH);
  for (int y = 0; y < kTileH; ++y)
    for (int x = 0; x < kTileW; ++x) {
      float n = tileNoise(x, y, 96, 801, 3);
      float m = tileNoise(x + 500, y, 60, 802, 3);
      float cloud = std::max(0.0f, n - 0.48f) * 2.2f;
      Rgb col = mix(rgb8(5, 7, 20), mix(rgb8(40, 30, 90), rgb8(20, 60, 110), m), std::min(1.0f, cloud));
      c.blend(x, y, col, 1);
    }
  Lcg rng(803);
  for (int i = 0; i < 260; ++i) {
    float x = rng.range(0, kTileW), y = rng.range(0, kTileH), b = rng.range(0.15f, 0.42f);
    wrapped([&](float dy) { c.blend(static_cast<int>(x), static_cast<int>(y + dy), scaled(rgb8(200, 210, 255), b), 1); });
  }
  return c;
}

// A lumpy rock lit from the upper left.
void asteroid(Canvas& c, float cx, float cy, float r, std::uint32_t seed, Rgb tone) {
  std::vector<Point> pts;
  Lcg rng(seed);
  for (int i = 0; i < 14; ++i) {
    float a = i * 2 * kPi / 14, rr = r * rng.range(0.75f, 1.1f);
    pts.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr * 0.85f});
  }
  fillPolygon(c, pts, [=](float x, float y) {
    float light = 1.0f - 0.55f * ((x - cx) + (y - cy)) / (2 * r) - 0.2f;
    float grain = fractalNoise(x / 5, y / 5, seed, 3);
    return scaled(tone, std::clamp(light, 0.25f, 1.3f) * (0.75f + 0.5f * grain));
  });
  for (int k = 0; k < 2; ++k) {
    float a = rng.range(0, 2 * kPi), d = rng.range(r * 0.3f, r * 0.6f), cr = r * rng.range(0.12f, 0.3f);
    shadeEllipse(c, cx + std::cos(a) * d, cy + std::sin(a) * d, cr, cr * 0.7f, {0.7f, 0.68f, 0.7f}, 1);
  }
}

Canvas asteroidBelt() {
  Canvas c(kTileW, kTileH);
  Lcg rng(811);
  for (int i = 0; i < 16; ++i) {
    float x = rng.range(10, kTileW - 10), y = rng.range(0, kTileH), r = i < 4 ? rng.range(22, 38) : rng.range(6, 16);
    std::uint32_t seed = 900 + i;
    Rgb tone = scaled(mix(rgb8(130, 110, 95), rgb8(105, 105, 120), rng.uniform()), 0.6f);
    wrapped([&](float dy) { asteroid(c, x, y + dy, r, seed, tone); });
  }
  return c;
}

// Dark streaks of gas, stretched along the flight direction. The colour key knows no half-transparency, so
// they are solid: darkest at their edges, close to the space behind, and only a little lighter inside.
Canvas gasWisps(Rgb edge, Rgb inside, std::uint32_t seed, float density) {
  Canvas c(kTileW, kTileH);
  for (int y = 0; y < kTileH; ++y)
    for (int x = 0; x < kTileW; ++x) {
      float n = fractalNoise(x / 25.0f, y / 60.0f, seed, 3, 1 << 16, kTileH / 60);
      float k = (n - (1.0f - density)) * 2.5f;
      if (k <= 0) continue;
      float grain = tileNoise(x, y, 80, seed + 1, 2);
      c.blend(x, y, mix(edge, inside, std::min(1.0f, k * (0.6f + 0.6f * grain))), 1);
    }
  return c;
}

// Girders of a huge structure passing underneath: two rails, cross beams and lamps.
Canvas stationLattice() {
  Canvas c(kTileW, kTileH);
  const Rgb steel = rgb8(74, 80, 96);
  const Shader plate = metal(steel, 821, 0.3f, 8);
  for (float x : {30.0f, 318.0f}) {
    fillRect(c, x - 14, 0, x + 14, kTileH, plate);
    fillRect(c, x - 4, 0, x + 4, kTileH, solid(scaled(steel, 0.6f)));
  }
  for (float y : {60.0f, 300.0f}) {
    fillRect(c, 16, y, 332, y + 16, plate);
    for (float x = 40; x < 320; x += 24) {
      strokeLine(c, x, y + 16, x + 12, y + 40, 3, solid(scaled(steel, 0.8f)));
      strokeLine(c, x + 24, y + 16, x + 12, y + 40, 3, solid(scaled(steel, 0.8f)));
    }
    fillRect(c, 16, y + 38, 332, y + 44, solid(scaled(steel, 0.7f)));
  }
  for (float y = 20; y < kTileH; y += 80)
    for (float x : {30.0f, 318.0f}) {
      // Small dull marker lamps: a bright red dot here would pass for a bullet.
      fillRect(c, x - 1.5f, y - 1.5f, x + 1.5f, y + 1.5f, solid(rgb8(120, 40, 34)));
    }
  return c;
}

// The launch deck the ship leaves from at the start of stage 1.
Canvas launchBase() {
  Canvas c(360, 360);
  const Rgb steel = rgb8(84, 90, 102);
  const Shader plate = metal(steel, 831, 0.3f, 14);
  std::vector<Point> deck = {{90, 10}, {270, 10}, {350, 90}, {350, 270}, {270, 350}, {90, 350}, {10, 270}, {10, 90}};
  fillPolygon(c, deck, [&](float x, float y) { return scaled(plate(x, y), 1.1f - 0.3f * (x + y) / 720); });
  std::vector<Point> rim = deck;
  rim.push_back(deck.front());
  strokePolyline(c, rim, 4, solid(rgb8(150, 116, 34)));
  // Runway with arrows pointing the way out.
  fillRect(c, 150, 10, 210, 350, solid(rgb8(60, 64, 74)));
  for (float y = 30; y < 340; y += 40)
    fillPolygon(c, {{180, y}, {196, y + 16}, {188, y + 16}, {188, y + 26}, {172, y + 26}, {172, y + 16}, {164, y + 16}},
                solid(rgb8(130, 130, 124)));
  for (float y = 20; y < 350; y += 20)
    for (float x : {154.0f, 206.0f}) {
      fillRect(c, x - 1.5f, y - 1.5f, x + 1.5f, y + 1.5f, solid(rgb8(60, 110, 140)));
    }
  // Hangar domes and tanks.
  for (float s : {-1.0f, 1.0f}) {
    float hx = 180 + s * 100;
    fillCircle(c, hx, 110, 36, radialGradient(hx - 12, 98, 46, rgb8(130, 136, 148), rgb8(50, 56, 70)));
    fillRect(c, hx - 20, 130, hx + 20, 146, solid(rgb8(30, 34, 46)));
    fillCircle(c, hx, 250, 24, radialGradient(hx - 8, 242, 32, rgb8(140, 120, 74), rgb8(80, 54, 22)));
    strokeEllipse(c, hx, 250, 24, 24, 2, solid(rgb8(60, 50, 40)));
  }
  return c;
}

}  // namespace

void drawStarStreaks(Canvas& c) {
  // One pixel wide and colourless, so no falling star can be taken for a bullet; the kinds differ in length
  // and brightness only.
  for (int k = 0; k < 7; ++k) {
    const int x = 139 + 3 * k + 1;
    const int length = 4 + (k * 3) % 7;
    const float brightness = 0.55f + 0.07f * ((k * 5) % 7);
    for (int y = 0; y < length; ++y) {
      float fade = 1.0f - static_cast<float>(y) / length;  // bright head at the bottom, tail above
      c.blend(x, 80 - 1 - y, scaled(rgb8(110, 118, 140), brightness * (0.35f + 0.65f * fade)), 1);
    }
  }
}

void paintBackdrops(PictureBook& book) {
  auto add = [&](const char* path, Canvas c) {
    keepDim(c);
    book.add(path, c, EdgeMode::Hard);
  };
  add("IMAGE/BACK/BBACK8S.BMP", deepSpace());
  add("IMAGE/BACK/BBACK3S.BMP", asteroidBelt());
  add("IMAGE/BACK/BBACK1S.BMP", gasWisps(rgb8(14, 20, 44), rgb8(44, 58, 104), 841, 0.4f));
  add("IMAGE/BACK/BBACK4S.BMP", stationLattice());
  add("IMAGE/BACK/BBACK2S.BMP", gasWisps(rgb8(24, 12, 24), rgb8(76, 36, 46), 851, 0.42f));
  add("IMAGE/BACK/Kiti01.BMP", launchBase());
}
