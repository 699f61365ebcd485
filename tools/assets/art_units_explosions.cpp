// Formation units, their thruster flames and coins, and every explosion sheet.
#include <cmath>
#include <string>
#include <vector>

#include "tools/assets/effects.h"
#include "tools/assets/noise.h"
#include "tools/assets/picture_book.h"

namespace {

constexpr float kPi = 3.14159265f;

// A unit seen from above, nose down; the outline's left half is mirrored about the centre line.
struct CraftStyle {
  const char* path;
  // This is the canvas size. Each outline is mirrored about x = width / 2, and every left half
  // here starts and ends on that line.
  int width, height;
  std::vector<Point> leftHalf;  // from the rear centre round to the nose centre
  std::vector<Point> engines;   // nozzle centres (left ones; mirrored); thruster flames attach here
  Rgb hull, accent, eye;
  float eyeY;                   // nose light, fraction of the height
  int turrets;                  // gun turrets along the spine for the large ships
  // The seed feeds both the plate shader and the turret offsets, so a craft comes out the same on
  // every build.
  std::uint32_t seed;
};

// The left half and its mirror about x = w / 2 are joined into one list, left points first, and
// the polygon uses that order unchanged.
std::vector<Point> fullOutline(const std::vector<Point>& left, float w) {
  std::vector<Point> pts = left;
  std::vector<Point> right = mirroredX(left, w / 2);
  pts.insert(pts.end(), right.begin(), right.end());
  return pts;
}

// Each point moves toward (cx, cy) by the factor k: with cx 30 and k 0.86, x 4 becomes 30 − 26 ×
// 0.86 ≈ 7.6.
std::vector<Point> shrunk(const std::vector<Point>& pts, float cx, float cy, float k) {
  std::vector<Point> out;
  for (const Point& p : pts) out.push_back({cx + (p.x - cx) * k, cy + (p.y - cy) * k});
  return out;
}

Canvas craft(const CraftStyle& s) {
  Canvas c(s.width, s.height);
  const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
  const std::vector<Point> outline = fullOutline(s.leftHalf, w);
  // The vertical extent comes from the outline, not the canvas, so the shading, seams, turrets and
  // eye follow the hull's own span.
  float top = h, bottom = 0;
  for (const Point& p : outline) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
  const float cy = (top + bottom) / 2;
  const Shader plate = metal(s.hull, s.seed, 0.25f, std::max(6.0f, w / 16));
  // This shader brightens the left and the top, with a factor running from 1.5 at the top-left
  // edge to 0.65 at the bottom-right. It captures plate by reference, so it is used only inside
  // craft.
  Shader lit = [&](float x, float y) {
    float side = (x - w / 2) / (w / 2);
    return scaled(plate(x, y), 1.15f - 0.35f * side - 0.15f * (y - top) / (bottom - top));
  };
  // The engine housings are painted before the hull so the hull lands over them. Each engine gets
  // a mirrored twin at w − e.x.
  for (const Point& e : s.engines)
    for (float ex : {e.x, w - e.x}) fillRect(c, ex - w * 0.05f, e.y - 4, ex + w * 0.05f, e.y + 10, solid(scaled(s.hull, 0.5f)));
  fillPolygon(c, outline, [&](float x, float y) { return scaled(lit(x, y), 0.8f); });
  // Central fuselage, lighter, with trim following the silhouette.
  std::vector<Point> body;
  // The fuselage keeps each y and pulls each x in to 42% of its distance from the centre line.
  for (const Point& p : outline) body.push_back({w / 2 + (p.x - w / 2) * 0.42f, p.y});
  fillPolygon(c, body, lit);
  // The trim is drawn at 86% of the outline's size about its centre, at least 1.5 pixels wide.
  strokePolyline(c, shrunk(outline, w / 2, cy, 0.86f), std::max(1.5f, w * 0.018f), solid(s.accent), 0.9f);
  strokeLine(c, w / 2, top + (bottom - top) * 0.15f, w / 2, top + (bottom - top) * 0.7f, std::max(1.5f, w * 0.02f),
             solid(s.accent), 0.8f);
  // Panel seams.
  const float pitch = std::max(6.0f, h / 12);
  // Seams start one pitch below the top. The pitch is max(6, h / 12), which gives 6.67 for an
  // 80-high unit and 25 for a 300-high cruiser.
  for (float y = top + pitch; y < bottom; y += pitch) shadeLine(c, 0, y, w, y, 0.8f, {0.7f, 0.7f, 0.75f}, 0.7f);
  shadeLine(c, w / 2, top, w / 2, bottom, 1.0f, {0.75f, 0.75f, 0.8f}, 0.8f);
  // The nozzles come after the seams, so the seam lines are not drawn over them.
  for (const Point& e : s.engines)
    for (float ex : {e.x, w - e.x}) {
      fillEllipse(c, ex, e.y, w * 0.06f, 3, solid(rgb8(40, 30, 30)));
      glow(c, ex, e.y, w * 0.09f, rgb8(255, 160, 60), 0.8f);
    }
  Lcg rng(s.seed);
  for (int i = 0; i < s.turrets; ++i) {
    // Turrets spread evenly from 25% to 75% of the span, so four land at 25, 41.7, 58.3 and 75%.
    // std::max keeps a single turret from dividing by zero and places it at 25%.
    float ty = top + (bottom - top) * (0.25f + 0.5f * i / std::max(1, s.turrets - 1));
    for (float side : {-1.0f, 1.0f}) {
      // Each side draws its own offset, so a turret pair is not mirror-symmetric.
      float tx = w / 2 + side * w * rng.range(0.12f, 0.22f);
      fillCircle(c, tx, ty, w * 0.045f, solid(scaled(s.hull, 0.7f)));
      // The barrel points toward +y, the nose end, and slightly outward.
      strokeLine(c, tx, ty, tx + side * 2, ty + w * 0.07f, 3, solid(scaled(s.hull, 0.45f)));
      fillCircle(c, tx, ty, w * 0.02f, solid(s.accent));
    }
  }
  // The first point is repeated so the stroked rim returns to its start.
  std::vector<Point> rim = outline;
  rim.push_back(outline.front());
  strokePolyline(c, rim, 1.2f, solid(scaled(s.hull, 0.35f)));
  const float eyeY = top + (bottom - top) * s.eyeY;
  // The eye is drawn last so the nose light sits above all the hull detail.
  fillEllipse(c, w / 2, eyeY, w * 0.07f, w * 0.05f, radialGradient(w / 2, eyeY, w * 0.07f, {1, 1, 1}, s.eye));
  glow(c, w / 2, eyeY, w * 0.12f, s.eye, 0.7f);
  return c;
}

// The three cruisers share one outline and engine position and differ only in colours, turret
// count and seed. The small units have no turrets, and an empty engines list draws no housings or
// nozzles.
std::vector<CraftStyle> craftStyles() {
  const std::vector<Point> cruiser = {{120, 70}, {102, 74}, {100, 56}, {80, 56}, {76, 92}, {40, 112}, {10, 160}, {8, 200},
                                      {40, 220}, {60, 252}, {90, 272}, {110, 296}, {120, 298}};
  const std::vector<Point> carrier = {{120, 70}, {96, 74}, {94, 56}, {66, 56}, {62, 100}, {30, 130}, {18, 200}, {40, 240},
                                      {18, 300}, {28, 360}, {70, 392}, {100, 430}, {120, 438}};
  return {
      {"IMAGE/ZAKU/SZAK1.BMP", 60, 60,
       {{30, 6}, {18, 8}, {8, 18}, {4, 30}, {10, 44}, {22, 52}, {30, 56}}, {}, rgb8(200, 70, 60), rgb8(255, 200, 60),
       rgb8(255, 240, 120), 0.5f, 0, 11},
      {"IMAGE/ZAKU/SZAK2.BMP", 70, 80,
       {{35, 24}, {28, 16}, {22, 4}, {16, 20}, {4, 36}, {2, 50}, {16, 52}, {26, 64}, {35, 78}}, {{29, 24}},
       rgb8(90, 170, 90), rgb8(230, 230, 90), rgb8(255, 90, 60), 0.8f, 0, 12},
      {"IMAGE/ZAKU/SZAK3.BMP", 80, 80,
       {{40, 20}, {26, 22}, {22, 12}, {8, 12}, {4, 32}, {8, 52}, {20, 58}, {30, 70}, {40, 76}}, {{15, 14}},
       rgb8(150, 100, 190), rgb8(90, 220, 255), rgb8(120, 255, 255), 0.82f, 0, 13},
      {"IMAGE/ZAKU/SZAK4.BMP", 80, 80,
       {{40, 30}, {33, 34}, {32, 26}, {22, 26}, {20, 40}, {4, 46}, {2, 56}, {18, 60}, {30, 68}, {40, 78}}, {{27, 30}},
       rgb8(80, 120, 200), rgb8(250, 170, 60), rgb8(255, 220, 120), 0.84f, 0, 14},
      {"IMAGE/ZAKU/SZAK5.BMP", 80, 80,
       {{40, 24}, {30, 30}, {29, 22}, {15, 22}, {12, 34}, {2, 42}, {6, 52}, {22, 56}, {32, 70}, {40, 74}}, {{22, 26}},
       rgb8(210, 130, 60), rgb8(70, 60, 90), rgb8(255, 80, 80), 0.82f, 0, 15},
      {"IMAGE/ZAKU/SZAK6.BMP", 80, 80,
       {{40, 6}, {30, 14}, {14, 10}, {16, 26}, {6, 40}, {16, 54}, {14, 70}, {30, 66}, {40, 74}}, {},
       rgb8(70, 170, 170), rgb8(200, 60, 120), rgb8(255, 120, 200), 0.5f, 0, 16},
      {"IMAGE/ZAKU/SZAK7.BMP", 240, 300, cruiser, {{90, 64}}, rgb8(130, 145, 170), rgb8(200, 60, 50), rgb8(255, 120, 90),
       0.88f, 2, 17},
      {"IMAGE/ZAKU/SZAK8.BMP", 240, 300, cruiser, {{90, 64}}, rgb8(130, 150, 90), rgb8(230, 200, 70), rgb8(180, 255, 120),
       0.88f, 3, 18},
      {"IMAGE/ZAKU/SZAK9.BMP", 240, 300, cruiser, {{90, 64}}, rgb8(150, 80, 90), rgb8(90, 200, 230), rgb8(120, 230, 255),
       0.88f, 2, 19},
      {"IMAGE/ZAKU/SZAK10.BMP", 240, 440, carrier, {{80, 64}}, rgb8(120, 125, 150), rgb8(240, 140, 40), rgb8(255, 200, 90),
       0.92f, 4, 20},
  };
}

// The sheet has twenty 20-pixel cells, each with its flame anchored at y 66 and pointing up.
Canvas flameSheet(Rgb hot, Rgb cool, std::uint32_t seed) {
  Canvas c(400, 70);
  for (int f = 0; f < 20; ++f) {
    // The sine term has a 10-frame period, so the sheet holds two full pulses of 44 ± 14, plus a
    // noise term.
    float length = 44 + 14 * std::sin(f * kPi / 5) + 6 * valueNoise(f * 1.3f, 0, seed);
    thrusterFlame(c, 20.0f * f + 10, 66, 0, -1, length, 13, f * 0.9f, seed, hot, cool);
  }
  return c;
}

struct BlastSheet {
  const char* path;
  int size, frames;
  BlastStyle style;
  float firstT, lastT;  // life covered by the sheet
};

// Frames sample t evenly from firstT to lastT: ten frames over 0..1 step by 1/9, and the four boss
// frames take 0.1, 0.333, 0.567 and 0.8. std::max keeps a one-frame sheet at firstT instead of
// dividing by zero.
Canvas blastSheet(const BlastSheet& s, std::uint32_t seed) {
  Canvas c(s.size * s.frames, s.size);
  for (int f = 0; f < s.frames; ++f) {
    float t = s.firstT + (s.lastT - s.firstT) * f / std::max(1, s.frames - 1);
    explosionFrame(c, f * s.size, 0, s.size, t, seed, s.style);
  }
  return c;
}

Canvas coin() {
  Canvas c(30, 30);
  // The gradient's bright centre sits up and left of the coin's centre, matching the glint drawn
  // at (10, 9).
  fillCircle(c, 15, 15, 12, radialGradient(11, 10, 16, rgb8(255, 240, 150), rgb8(200, 130, 20)));
  strokeEllipse(c, 15, 15, 12, 12, 2, solid(rgb8(150, 90, 10)));
  std::vector<Point> star;
  // Ten points alternate between radius 7.5 and 3.2 every π/5, starting straight up, which gives a
  // five-pointed star.
  for (int i = 0; i < 10; ++i) {
    float a = -kPi / 2 + i * kPi / 5, r = i % 2 ? 3.2f : 7.5f;
    star.push_back({15 + std::cos(a) * r, 15 + std::sin(a) * r});
  }
  fillPolygon(c, star, solid(rgb8(255, 250, 210)));
  glow(c, 10, 9, 5, {1, 1, 1}, 0.6f);
  return c;
}

// The golden ring that flashes where a coin is picked up.
Canvas pickupFlash() {
  Canvas c(800, 80);
  for (int f = 0; f < 10; ++f) {
    float t = f / 9.0f, cx = f * 80 + 40.0f;
    // The ring eases out, with a radius of 6 at t 0, 28.5 at t 0.5 and 36 at t 1, while its stroke
    // thins from 5 to 1.
    float r = 6 + 30 * (1 - (1 - t) * (1 - t));
    strokeEllipse(c, cx, 40, r, r, 1 + 4 * (1 - t), solid(mix(rgb8(255, 250, 200), rgb8(255, 170, 40), t)), 1 - t * 0.5f);
    glow(c, cx, 40, 20 * (1 - t) + 4, rgb8(255, 230, 120), 1 - t);
    for (int i = 0; i < 8; ++i) {
      // The eight sparks turn by t radians over the cycle and sit 0.8 r + 3 from the centre.
      float a = i * kPi / 4 + t;
      float d = r * 0.8f + 3;
      glow(c, cx + std::cos(a) * d, 40 + std::sin(a) * d, 4 * (1 - t) + 1, {1, 1, 0.8f}, 1 - t);
    }
  }
  return c;
}

// A small dull chip of hull plating: boss hits throw hundreds of these, and the bullets must show through them.
Canvas debrisPiece() {
  Canvas c(14, 14);
  fillPolygon(c, {{5, 5}, {9.5f, 6}, {9, 9.5f}, {4.5f, 8.5f}}, solid(rgb8(88, 84, 92)));
  // The lighter triangle shares two corners with the chip and gives it one lit face.
  fillPolygon(c, {{5, 5}, {9.5f, 6}, {7, 7}}, solid(rgb8(112, 108, 116)));
  c.blend(8, 8, rgb8(120, 66, 34), 1);  // a last ember on the torn edge
  return c;
}

}  // namespace

// Craft, coins and debris ask for EdgeMode::Hard, while the flames, blasts and pickup flash are
// added without an edge mode.
void paintUnitsAndExplosions(PictureBook& book) {
  for (const CraftStyle& s : craftStyles()) book.add(s.path, craft(s), EdgeMode::Hard);
  book.add("IMAGE/ZFIRE1.BMP", flameSheet(rgb8(255, 240, 160), rgb8(255, 70, 20), 31));
  book.add("IMAGE/ZFIRE2.BMP", flameSheet(rgb8(220, 240, 255), rgb8(120, 90, 255), 32));

  // The boss sheet spends only four frames and covers just 0.1 to 0.8 of the life.
  const BlastSheet sheets[] = {
      {"IMAGE/ZBAK1B.BMP", 60, 10, {0.2f, 0.85f, 8, 0.8f, {1, 1, 1}}, 0, 1},
      {"IMAGE/ZBAK2B.BMP", 80, 10, {0.2f, 0.95f, 12, 0.9f, {1, 0.92f, 0.85f}}, 0, 1},
      {"IMAGE/ZBAK3B.BMP", 80, 10, {0.25f, 0.9f, 10, 0.7f, {1, 1, 1}}, 0, 1},
      {"IMAGE/ZBAK6B.BMP", 40, 10, {0.2f, 0.9f, 5, 0.8f, {1, 1, 0.9f}}, 0, 1},
      {"IMAGE/BBAK1B.BMP", 160, 4, {0.3f, 0.95f, 16, 0.6f, {1, 1, 1}}, 0.1f, 0.8f},
  };
  // Each sheet gets its own seed, from 50 to 54 in table order.
  std::uint32_t seed = 50;
  for (const BlastSheet& s : sheets) book.add(s.path, blastSheet(s, seed++));

  book.add("IMAGE/COIN1.BMP", coin(), EdgeMode::Hard);
  book.add("IMAGE/COINBK1.BMP", pickupFlash());
  book.add("IMAGE/HAHEN2.BMP", debrisPiece(), EdgeMode::Hard);
}
