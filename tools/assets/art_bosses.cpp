// The two bosses, their fly-by pictures and their damage pictures.
#include <cmath>
#include <string>
#include <vector>

#include "tools/assets/boss_damage.h"
#include "tools/assets/effects.h"
#include "tools/assets/picture_book.h"

namespace {

constexpr float kPi = 3.14159265f;

// The polygon is the given left half followed by its mirror across x = axis, so each outline below
// is written once for one side.
std::vector<Point> symmetric(const std::vector<Point>& leftHalf, float axis) {
  std::vector<Point> pts = leftHalf;
  std::vector<Point> right = mirroredX(leftHalf, axis);
  pts.insert(pts.end(), right.begin(), right.end());
  return pts;
}

// Takes the points by value so adding the closing point leaves the caller's vector as it was.
void outline(Canvas& c, std::vector<Point> pts, Rgb colour, float width) {
  pts.push_back(pts.front());
  strokePolyline(c, pts, width, solid(colour));
}

// A dark disc 2 px lower forms the shadow, the dome is lit from the upper left, and the two
// barrels run 1.9r downwards, towards the bottom of the screen.
void turret(Canvas& c, float x, float y, float r, Rgb steel, Rgb light) {
  fillCircle(c, x, y + 2, r * 1.1f, solid(scaled(steel, 0.45f)));
  fillCircle(c, x, y, r, radialGradient(x - r * 0.4f, y - r * 0.4f, r * 1.5f, scaled(steel, 1.4f), scaled(steel, 0.6f)));
  for (float off : {-r * 0.35f, r * 0.35f}) strokeLine(c, x + off, y, x + off, y + r * 1.9f, r * 0.3f, solid(scaled(steel, 0.5f)));
  fillCircle(c, x, y, r * 0.35f, solid(light));
}

// Stage 1: an armoured battleship with a reactor core and gun batteries, nose down.
Canvas stage1Boss() {
  // 440 wide, so x = 220 is the mirror axis of every symmetric part.
  Canvas c(440, 360);
  const Rgb steel = rgb8(96, 108, 138), dark = rgb8(44, 50, 68), gold = rgb8(230, 170, 60), core = rgb8(255, 90, 60);
  const Shader plates = metal(steel, 71, 0.3f, 12);
  // Brightness falls left to right and top to bottom: 1.2 at (0, 0), 1.2 - 0.4 - 0.15 = 0.65 at
  // (440, 360).
  Shader lit = [&](float x, float y) { return scaled(plates(x, y), 1.2f - 0.4f * x / 440 - 0.15f * y / 360); };
  // Engine nacelles behind the wings.
  for (float x : {78.0f, 362.0f}) {
    // The nacelles are painted before the hull, so the hull covers their inner parts.
    fillRect(c, x - 26, 96, x + 26, 296, lit);
    fillEllipse(c, x, 296, 26, 14, lit);
    for (float y = 110; y < 290; y += 18) shadeLine(c, x - 26, y, x + 26, y, 2, {0.6f, 0.6f, 0.65f}, 1);
    fillRect(c, x - 18, 80, x + 18, 96, solid(dark));
    glow(c, x, 86, 22, rgb8(255, 150, 60), 0.8f);
  }
  const std::vector<Point> hull = symmetric({{220, 8}, {184, 18}, {160, 58}, {118, 70}, {70, 108}, {26, 168}, {16, 224},
                                             {50, 248}, {100, 240}, {126, 288}, {172, 330}, {204, 352}}, 220);
  fillPolygon(c, hull, lit);
  outline(c, hull, dark, 2);
  // Deck: a raised central block with trims.
  const std::vector<Point> deck = symmetric({{220, 40}, {190, 52}, {176, 90}, {150, 120}, {140, 250}, {180, 318}, {206, 338}}, 220);
  fillPolygon(c, deck, [&](float x, float y) { return scaled(lit(x, y), 1.12f); });
  outline(c, deck, gold, 2);
  // s is 1 for the left side and -1 for the mirrored right, so the stripe's outer point lands at x
  // = 70 and at x = 370.
  for (bool m : {false, true}) {
    float s = m ? -1.0f : 1.0f, ax = 220;
    std::vector<Point> stripe = {{ax - s * 150, 130}, {ax - s * 60, 100}, {ax - s * 56, 108}, {ax - s * 146, 140}};
    fillPolygon(c, stripe, solid(gold), 0.9f);
    std::vector<Point> wingTrim = {{ax - s * 196, 214}, {ax - s * 120, 236}, {ax - s * 124, 244}, {ax - s * 198, 222}};
    fillPolygon(c, wingTrim, solid(scaled(gold, 0.8f)));
  }
  // Reactor core in its armoured ring.
  fillCircle(c, 220, 190, 46, solid(dark));
  strokeEllipse(c, 220, 190, 42, 42, 5, solid(scaled(steel, 1.3f)));
  // Eight spokes 45° apart, running from radius 30 to 44 across the ring drawn at radius 42.
  for (int i = 0; i < 8; ++i) {
    float a = i * kPi / 4;
    strokeLine(c, 220 + std::cos(a) * 30, 190 + std::sin(a) * 30, 220 + std::cos(a) * 44, 190 + std::sin(a) * 44, 4, solid(gold));
  }
  fillCircle(c, 220, 190, 26, radialGradient(212, 182, 30, rgb8(255, 240, 200), core));
  glow(c, 220, 190, 40, core, 0.7f);
  // Bridge tower near the stern.
  fillRect(c, 204, 50, 236, 84, [&](float x, float y) { return scaled(lit(x, y), 1.3f); });
  // Windows 4 px wide every 7 px: at x = 208, 215, 222 and 229.
  for (float x = 208; x < 234; x += 7) fillRect(c, x, 60, x + 4, 64, solid(rgb8(120, 230, 255)));
  // Gun batteries.
  for (float s : {-1.0f, 1.0f}) {
    turret(c, 220 + s * 72, 124, 14, steel, rgb8(255, 200, 90));
    turret(c, 220 + s * 100, 214, 16, steel, rgb8(255, 200, 90));
    turret(c, 220 + s * 48, 282, 12, steel, rgb8(255, 200, 90));
  }
  // Bow cannon.
  fillRect(c, 212, 318, 228, 350, solid(dark));
  glow(c, 220, 346, 10, rgb8(255, 120, 80), 0.9f);
  return c;
}

// Stage 2: a crab-like war machine with a segmented carapace, two claws and a single eye.
Canvas stage2Boss() {
  // 500 wide, so x = 250 is the mirror axis.
  Canvas c(500, 400);
  const Rgb shell = rgb8(132, 52, 96), dark = rgb8(54, 20, 44), vent = rgb8(90, 255, 150), eye = rgb8(255, 60, 40);
  const Shader plates = metal(shell, 72, 0.25f, 14);
  // Lit from the upper left: 1.25 at (0, 0), down to 1.25 - 0.45 - 0.1 = 0.7 at the far corner.
  Shader lit = [&](float x, float y) { return scaled(plates(x, y), 1.25f - 0.45f * x / 500 - 0.1f * y / 400); };
  // Legs behind the body.
  for (float s : {-1.0f, 1.0f})
    for (int i = 0; i < 3; ++i) {
      // Hips sit 80, 104 and 128 px out at y = 120, 160 and 200; the legs are drawn before the
      // carapace so it covers their roots.
      float bx = 250 + s * (80 + i * 24), by = 120 + i * 40;
      std::vector<Point> leg = {{bx, by}, {bx + s * 80, by - 40 + i * 30}, {bx + s * 105, by + 30 + i * 20}};
      // A wide dark stroke under a narrow light one gives each leg an outline.
      strokePolyline(c, leg, 14, solid(scaled(shell, 0.6f)));
      strokePolyline(c, leg, 6, solid(scaled(shell, 0.95f)));
      fillCircle(c, leg[1].x, leg[1].y, 9, solid(dark));
    }
  // Claws reaching forward (down the screen).
  for (float s : {-1.0f, 1.0f}) {
    float ax = 250 + s * 120;
    std::vector<Point> arm = {{ax, 230}, {ax + s * 70, 280}, {ax + s * 76, 330}};
    strokePolyline(c, arm, 26, solid(scaled(shell, 0.55f)));
    strokePolyline(c, arm, 16, lit);
    float px = ax + s * 76, py = 332;
    fillPolygon(c, {{px - 22, py - 6}, {px - 4, py + 60}, {px + 2, py + 10}}, lit);
    fillPolygon(c, {{px + 22, py - 6}, {px + 4, py + 60}, {px - 2, py + 10}}, [&](float x, float y) { return scaled(lit(x, y), 0.8f); });
    fillCircle(c, px, py, 14, solid(dark));
    glow(c, px, py, 10, vent, 0.7f);
  }
  // Carapace with segment ridges.
  fillEllipse(c, 250, 170, 150, 122, lit);
  strokeEllipse(c, 250, 170, 150, 122, 3, solid(dark));
  // Ridges shrink to 0.78, 0.56 and 0.34 of the shell; each dark ridge gets a thinner light stroke
  // 2 px higher as a highlight.
  for (int i = 1; i <= 3; ++i) {
    float k = 1.0f - i * 0.22f;
    strokeEllipse(c, 250, 150 + i * 8, 150 * k, 122 * k, 3, solid(scaled(shell, 0.5f)));
    strokeEllipse(c, 250, 148 + i * 8, 150 * k, 122 * k, 1.5f, solid(scaled(shell, 1.5f)), 0.7f);
  }
  // Spikes on the back rim and glowing vents.
  for (int i = -3; i <= 3; ++i) {
    // by is the carapace's upper edge at bx: for i = ±3, 170 - 122 * sqrt(1 - (114/150)^2) ≈ 91;
    // max keeps the root from going negative.
    float bx = 250 + i * 38.0f, by = 170 - 122 * std::sqrt(std::max(0.0f, 1.0f - (i * 38.0f / 150) * (i * 38.0f / 150)));
    // The tip leans outwards by i * 4 px, so outer spikes splay more.
    fillPolygon(c, {{bx - 10, by + 10}, {bx + i * 4.0f, by - 34}, {bx + 10, by + 10}}, lit);
  }
  for (float s : {-1.0f, 1.0f})
    for (int i = 0; i < 3; ++i) {
      float vx = 250 + s * (60 + i * 26), vy = 110 + i * 18;
      fillEllipse(c, vx, vy, 8, 4, solid(dark));
      fillEllipse(c, vx, vy, 6, 2.5f, solid(vent));
      glow(c, vx, vy, 14, vent, 0.9f);
    }
  // Head and eye.
  fillEllipse(c, 250, 262, 70, 44, [&](float x, float y) { return scaled(lit(x, y), 0.85f); });
  strokeEllipse(c, 250, 262, 70, 44, 2.5f, solid(dark));
  fillEllipse(c, 250, 262, 36, 20, solid(dark));
  fillEllipse(c, 250, 262, 28, 15, radialGradient(244, 256, 30, rgb8(255, 230, 180), eye));
  fillEllipse(c, 250, 263, 5, 12, solid(rgb8(60, 6, 10)));
  glow(c, 250, 262, 46, eye, 0.6f);
  // Mandibles.
  for (float s : {-1.0f, 1.0f})
    fillPolygon(c, {{250 + s * 30, 296}, {250 + s * 10, 350}, {250 + s * 4, 300}}, [&](float x, float y) { return scaled(lit(x, y), 1.1f); });
  return c;
}

}  // namespace

// Saves the two clean bosses, three damage levels of each and one fly-by picture.
void paintBosses(PictureBook& book) {
  const Canvas boss1 = stage1Boss();
  book.add("IMAGE/BOSS/BOSS11.BMP", boss1, EdgeMode::Hard);
  const Canvas boss2 = stage2Boss();
  book.add("IMAGE/BOSS/BOSS71.BMP", boss2, EdgeMode::Hard);
  for (int level = 1; level <= 3; ++level) {
    // Fresh copies for each level, so damage from a lower level does not pile onto a higher one;
    // the seeds 11 and 71 match the numbers in the file names.
    Canvas hurt1 = boss1, hurt2 = boss2;
    addBattleDamage(hurt1, level, 11);
    addBattleDamage(hurt2, level, 71);
    book.add("IMAGE/BOSS/BOSS11_" + std::to_string(level) + ".BMP", hurt1, EdgeMode::Hard);
    book.add("IMAGE/BOSS/BOSS71_" + std::to_string(level) + ".BMP", hurt2, EdgeMode::Hard);
  }
  // The fly-by shows the stage-1 ship close up, filling the picture.
  Canvas flyBy(480, 480);
  // At 1.09 the ship measures about 479.6 by 392.4, so the offsets of 0.2 and 43.8 centre it in
  // the 480 square.
  flyBy.blitScaled(boss1, (480 - 440 * 1.09f) / 2, (480 - 360 * 1.09f) / 2, 1.09f);
  book.add("IMAGE/BOSS/BOS111.BMP", flyBy, EdgeMode::Hard);
}
