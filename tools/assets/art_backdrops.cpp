// Scrolling backdrop tiles (they repeat top to bottom), the stage-1 base and the star sprites.
#include <cmath>
#include <vector>

#include "tools/assets/effects.h"
#include "tools/assets/noise.h"
#include "tools/assets/picture_book.h"
#include "tools/assets/star_streaks.h"

namespace {

constexpr int kTileW = 360, kTileH = 480;
constexpr float kPi = 3.14159265f;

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
    float x = rng.range(0, kTileW), y = rng.range(0, kTileH), b = rng.range(0.25f, 0.7f);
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
    Rgb tone = mix(rgb8(130, 110, 95), rgb8(105, 105, 120), rng.uniform());
    wrapped([&](float dy) { asteroid(c, x, y + dy, r, seed, tone); });
  }
  return c;
}

// Thin see-through streaks of gas in the given colours.
Canvas gasWisps(Rgb a, Rgb b, std::uint32_t seed, float density) {
  Canvas c(kTileW, kTileH);
  for (int y = 0; y < kTileH; ++y)
    for (int x = 0; x < kTileW; ++x) {
      float n = tileNoise(x * 1.6f, y * 0.6f, 40, seed, 3);  // stretched along the flight direction
      float k = (n - (1.0f - density)) * 2.5f;
      if (k <= 0) continue;
      c.blend(x, y, mix(a, b, tileNoise(x, y, 80, seed + 1, 2)), std::min(0.6f, k));
    }
  return c;
}

// Girders of a huge structure passing underneath: two rails, cross beams and lamps.
Canvas stationLattice() {
  Canvas c(kTileW, kTileH);
  const Rgb steel = rgb8(90, 96, 112);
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
      fillCircle(c, x, y, 3, solid(rgb8(255, 80, 60)));
      glow(c, x, y, 9, rgb8(255, 60, 40), 0.7f);
    }
  return c;
}

// The launch deck the ship leaves from at the start of stage 1.
Canvas launchBase() {
  Canvas c(360, 360);
  const Rgb steel = rgb8(110, 118, 132);
  const Shader plate = metal(steel, 831, 0.3f, 14);
  std::vector<Point> deck = {{90, 10}, {270, 10}, {350, 90}, {350, 270}, {270, 350}, {90, 350}, {10, 270}, {10, 90}};
  fillPolygon(c, deck, [&](float x, float y) { return scaled(plate(x, y), 1.1f - 0.3f * (x + y) / 720); });
  std::vector<Point> rim = deck;
  rim.push_back(deck.front());
  strokePolyline(c, rim, 4, solid(rgb8(230, 180, 50)));
  // Runway with arrows pointing the way out.
  fillRect(c, 150, 10, 210, 350, solid(rgb8(60, 64, 74)));
  for (float y = 30; y < 340; y += 40)
    fillPolygon(c, {{180, y}, {196, y + 16}, {188, y + 16}, {188, y + 26}, {172, y + 26}, {172, y + 16}, {164, y + 16}},
                solid(rgb8(240, 240, 230)));
  for (float y = 20; y < 350; y += 20)
    for (float x : {154.0f, 206.0f}) {
      fillCircle(c, x, y, 2, solid(rgb8(120, 220, 255)));
      glow(c, x, y, 6, rgb8(80, 180, 255), 0.6f);
    }
  // Hangar domes and tanks.
  for (float s : {-1.0f, 1.0f}) {
    float hx = 180 + s * 100;
    fillCircle(c, hx, 110, 36, radialGradient(hx - 12, 98, 46, rgb8(200, 210, 225), rgb8(70, 78, 96)));
    fillRect(c, hx - 20, 130, hx + 20, 146, solid(rgb8(30, 34, 46)));
    fillCircle(c, hx, 250, 24, radialGradient(hx - 8, 242, 32, rgb8(230, 200, 120), rgb8(120, 80, 30)));
    strokeEllipse(c, hx, 250, 24, 24, 2, solid(rgb8(60, 50, 40)));
  }
  return c;
}

}  // namespace

void drawStarStreaks(Canvas& c) {
  const Rgb colours[] = {rgb8(255, 255, 255), rgb8(160, 200, 255), rgb8(255, 240, 150), rgb8(255, 140, 110),
                         rgb8(120, 255, 255), rgb8(255, 180, 230), rgb8(150, 150, 170)};
  for (int k = 0; k < 7; ++k) {
    const int x0 = 139 + 3 * k;
    const int length = 4 + (k * 3) % 7;
    for (int y = 0; y < length; ++y) {
      float fade = 1.0f - static_cast<float>(y) / length;  // bright head at the bottom, tail above
      int py = 80 - 1 - y;
      c.blend(x0 + 1, py, scaled(colours[k], 0.4f + 0.6f * fade), 1);
      if (y < 2) {
        c.blend(x0, py, scaled(colours[k], 0.45f), 1);
        c.blend(x0 + 2, py, scaled(colours[k], 0.45f), 1);
      }
    }
  }
}

void paintBackdrops(PictureBook& book) {
  book.add("IMAGE/BACK/BBACK8S.BMP", deepSpace(), EdgeMode::Hard);
  book.add("IMAGE/BACK/BBACK3S.BMP", asteroidBelt(), EdgeMode::Hard);
  book.add("IMAGE/BACK/BBACK1S.BMP", gasWisps(rgb8(150, 190, 255), rgb8(220, 230, 255), 841, 0.4f));
  book.add("IMAGE/BACK/BBACK4S.BMP", stationLattice(), EdgeMode::Hard);
  book.add("IMAGE/BACK/BBACK2S.BMP", gasWisps(rgb8(255, 110, 60), rgb8(255, 200, 120), 851, 0.42f));
  book.add("IMAGE/BACK/Kiti01.BMP", launchBase(), EdgeMode::Hard);
}
