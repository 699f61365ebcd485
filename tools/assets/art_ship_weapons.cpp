// The player's ship, its exhaust and death fragments, every shot, flash and item of the player.
#include <cmath>
#include <string>

#include "tools/assets/bitmap_font.h"
#include "tools/assets/effects.h"
#include "tools/assets/fighter.h"
#include "tools/assets/noise.h"
#include "tools/assets/picture_book.h"

namespace {

constexpr float kPi = 3.14159265f;

Canvas shipSheet() {
  Canvas c(240, 70);
  const float squeeze[] = {0.7f, 0.8f, 0.9f, 1.0f};  // banked views, then the level ship in the last cell
  for (int i = 0; i < 4; ++i) drawFighter(c, 60.0f * i, 0, 1, squeeze[i]);
  return c;
}

Canvas exhaustSheet() {
  Canvas c(180, 80);
  const float length[] = {13, 17, 15};
  for (int f = 0; f < 3; ++f)
    for (float nx : {24.5f, 35.5f})
      thrusterFlame(c, 60.0f * f + nx, 63, 0, 1, length[f] + 2, 9, f * 1.7f + nx, 11, rgb8(200, 235, 255), rgb8(40, 80, 255));
  return c;
}

// A burning piece of hull that spins away and burns out over the 15-frame cycle.
Canvas fragmentSheet() {
  Canvas c(480, 120);
  const BlastStyle puff{0.25f, 0.6f, 0, 1.0f, {1, 1, 1}};
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 8; ++col) {
      int f = row == 0 ? col : 6 + col;
      float t = f / 14.0f;
      int ox = col * 60, oy = row * 60;
      if (t < 0.6f) explosionFrame(c, ox, oy, 60, t / 0.6f, 40 + f, puff);
      float a = f * 0.8f;
      std::vector<Point> shard = {{30, 20}, {38, 33}, {31, 38}, {24, 30}};
      for (Point& p : shard) p.x += ox, p.y += oy;
      shard = rotated(shard, ox + 30.0f, oy + 30.0f, a);
      fillPolygon(c, shard, solid(mix(rgb8(200, 205, 220), rgb8(90, 60, 50), t)));
      glow(c, ox + 30.0f, oy + 30.0f, 12 * (1 - t) + 3, fireColour(1 - t), 0.7f);
    }
  return c;
}

Canvas bolts(int cells, const float* angles, Rgb core, Rgb halo, float length, float width) {
  Canvas c(60 * cells, 60);
  for (int i = 0; i < cells; ++i) plasmaBolt(c, 60.0f * i + 30, 30, length, width, angles[i], core, halo);
  return c;
}

Canvas singleBolt(float angle, Rgb core, Rgb halo) { return bolts(1, &angle, core, halo, 34, 7); }

// A wide crescent wave with a bright middle.
Canvas tripleWave() {
  Canvas c(120, 60);
  const Rgb green = rgb8(80, 255, 120);
  for (int i = 0; i < 3; ++i) {
    float ry = 14.0f - i * 3;
    for (float a = -2.5f; a <= -0.64f; a += 0.02f)
      glow(c, 60 + std::cos(a) * (44 - i * 8), 40 + std::sin(a) * ry, 4.5f - i, i == 0 ? green : rgb8(220, 255, 220), 0.18f, 1.2f);
  }
  plasmaBolt(c, 60, 30, 30, 7, 0, {1, 1, 1}, green);
  return c;
}

Canvas muzzleFlash(int w, int h, float cx, float cy, float radius, Rgb colour, float stretchX) {
  Canvas c(w, h);
  glow(c, cx, cy, radius, colour, 1.0f, 1.8f);
  for (int i = 0; i < 8; ++i) {
    float a = i * kPi / 4 + kPi / 8;
    float len = (i % 2 ? 0.55f : 1.0f) * radius;
    glowLine(c, cx, cy, cx + std::cos(a) * len * stretchX, cy + std::sin(a) * len, 2.5f, colour, 0.8f, 1.2f);
  }
  glow(c, cx, cy, radius * 0.4f, {1, 1, 1}, 1.0f, 1.2f);
  return c;
}

Canvas boltPicture(int size, float length, float width, Rgb core, Rgb halo) {
  Canvas c(size, size);
  plasmaBolt(c, size / 2.0f, size / 2.0f, length, width, 0, core, halo);
  return c;
}

Canvas volleyShot() {
  Canvas c(80, 80);
  const Rgb blue = rgb8(90, 150, 255);
  strokeEllipse(c, 40, 40, 30, 30, 2, solid(rgb8(150, 200, 255)), 0.6f);
  energyOrb(c, 40, 40, 22, blue, rgb8(60, 110, 255));
  for (int i = 0; i < 4; ++i) {
    float a = i * kPi / 2 + 0.4f;
    glowLine(c, 40 + std::cos(a) * 14, 40 + std::sin(a) * 14, 40 + std::cos(a) * 30, 40 + std::sin(a) * 30, 3, {0.8f, 0.9f, 1}, 0.7f);
  }
  return c;
}

Canvas powerUpItem() {
  Canvas c(60, 60);
  glow(c, 30, 30, 29, rgb8(255, 140, 40), 0.7f);
  fillCircle(c, 30, 30, 20, radialGradient(24, 22, 26, rgb8(255, 210, 120), rgb8(200, 50, 20)));
  strokeEllipse(c, 30, 30, 20, 20, 2.5f, solid(rgb8(255, 245, 220)));
  TextStyle s;
  s.scale = 4;
  s.fill = solid({1, 1, 1});
  s.outlined = true;
  s.outline = rgb8(90, 20, 10);
  drawTextCentred(c, "P", 31, 16, s);
  return c;
}

Canvas emitterPanel() {
  Canvas c(60, 50);
  const Rgb steel = rgb8(150, 160, 185);
  fillPolygon(c, {{14, 8}, {46, 8}, {56, 25}, {46, 42}, {14, 42}, {4, 25}}, metal(steel, 3));
  fillPolygon(c, {{18, 12}, {42, 12}, {50, 25}, {42, 38}, {18, 38}, {10, 25}}, solid(rgb8(60, 66, 90)));
  for (float x : {6.0f, 54.0f}) fillRect(c, x - 2, 18, x + 2, 32, solid(rgb8(230, 200, 80)));
  fillCircle(c, 30, 25, 9, radialGradient(27, 22, 10, rgb8(230, 250, 255), rgb8(30, 120, 255)));
  glow(c, 30, 25, 16, rgb8(80, 180, 255), 0.8f);
  return c;
}

// One half of beam picture k (1..16): a column of light that climbs to the top of the half and flares there.
// The two halves are shown 40 frames apart, each on its own, so each holds a whole beam with all of its glow
// inside the half: nothing of it may touch the half's edges, where it would look cut off. The column stands
// near the half's right edge because that is where the beam strikes, at the top, in both halves.
constexpr float kBeamReach = 30;  // farthest any light of the beam gets from its centre line
constexpr float kBeamCentre = 120 - kBeamReach - 2;

Canvas beamHalf(int k) {
  Canvas c(120, 280);
  const float cx = kBeamCentre, base = 280 - kBeamReach;
  const float t = (k - 1) / 15.0f;
  const float tip = std::max(kBeamReach + 2, base - base * std::min(1.0f, 0.2f + t * 0.95f));
  const float width = 8 + 10 * t;
  const Rgb cyan = rgb8(70, 200, 255), core = rgb8(235, 250, 255);
  glowLine(c, cx, base, cx, tip, width * 1.1f, rgb8(40, 110, 255), 0.7f, 1.3f);
  glowLine(c, cx, base, cx, tip, width * 0.7f, cyan, 0.9f, 1.2f);
  strokeLine(c, cx, base, cx, tip, width * 0.35f, solid(core));
  // Twisting filaments around the column.
  for (int s = 0; s < 3; ++s) {
    std::vector<Point> strand;
    for (float y = base; y >= tip; y -= 3) {
      float phase = y * 0.045f + k * 0.7f + s * 2.1f;
      strand.push_back({cx + std::sin(phase) * (width * 0.8f + 3) * (0.6f + 0.4f * std::sin(y * 0.01f + s)), y});
    }
    strokePolyline(c, strand, 1.6f, solid(mix(cyan, core, 0.5f)), 0.9f);
  }
  if (k >= 12) {
    float flare = (k - 11) / 5.0f;
    glow(c, cx, tip, 16 + 12 * flare, cyan, 0.9f, 1.6f);
    for (int i = 0; i < 6; ++i) {
      float a = -kPi / 2 + (i - 2.5f) * 0.45f;
      glowLine(c, cx, tip, cx + std::cos(a) * 26 * flare, tip + std::sin(a) * 26 * flare + 12, 2.5f, core, 0.8f);
    }
    glow(c, cx, tip, 10 + 5 * flare, core, 1.0f, 1.2f);
  }
  return c;
}

Canvas beamPicture(int k) {
  Canvas c(240, 280);
  const Canvas half = beamHalf(k);
  c.blit(half, 0, 0);
  c.blit(half, 120, 0);
  return c;
}

}  // namespace

void paintShipAndWeapons(PictureBook& book) {
  book.add("IMAGE/MYME1.BMP", shipSheet(), EdgeMode::Hard);
  book.add("IMAGE/MYME1F1.BMP", exhaustSheet());
  book.add("IMAGE/GFBAK1.BMP", fragmentSheet());

  const Rgb mainCore = rgb8(230, 250, 255), mainHalo = rgb8(60, 170, 255);
  book.add("IMAGE/SFLH6.BMP", singleBolt(0, mainCore, mainHalo));
  book.add("IMAGE/SFLH7.BMP", singleBolt(-0.2f, mainCore, mainHalo));
  book.add("IMAGE/SFLH8.BMP", singleBolt(0.2f, mainCore, mainHalo));

  const Rgb greenCore = rgb8(230, 255, 230), greenHalo = rgb8(60, 230, 90);
  book.add("IMAGE/FLW1_3.BMP", tripleWave());
  book.add("IMAGE/FLW2_1.BMP", singleBolt(-0.29f, greenCore, greenHalo));
  book.add("IMAGE/FLW3_2.BMP", singleBolt(0.29f, greenCore, greenHalo));

  const Rgb spreadCore = rgb8(255, 245, 220), spreadHalo = rgb8(255, 130, 40);
  const float forward[] = {-0.2f, 0.2f, 0};
  book.add("IMAGE/SFLHV1.BMP", bolts(3, forward, spreadCore, spreadHalo, 30, 7));
  const float rear[] = {kPi + 0.197f, kPi + 0.0997f, kPi, kPi - 0.0997f, kPi - 0.197f};
  book.add("IMAGE/SFLHV2.BMP", bolts(5, rear, spreadCore, spreadHalo, 26, 6));

  book.add("IMAGE/FLHST12.BMP", muzzleFlash(70, 50, 35, 17, 20, rgb8(120, 200, 255), 1));
  book.add("IMAGE/FLHST2.BMP", muzzleFlash(70, 36, 35, 17, 16, rgb8(140, 255, 150), 1));
  book.add("IMAGE/FLHST22.BMP", muzzleFlash(124, 70, 62, 40, 30, rgb8(255, 200, 110), 1.9f));

  // Missiles are slim bolts in the ship's own blue: a round glowing missile would pass for an enemy bullet.
  const Rgb missileHalo = rgb8(110, 120, 255);
  book.add("IMAGE/RAY1.BMP", boltPicture(30, 18, 6, mainCore, missileHalo));
  book.add("IMAGE/RAY2.BMP", boltPicture(20, 13, 5, mainCore, missileHalo));
  book.add("IMAGE/FBOM1.BMP", volleyShot());
  book.add("IMAGE/SPOWER1.BMP", powerUpItem());
  book.add("IMAGE/RPANEL3R.BMP", emitterPanel());
  for (int k = 1; k <= 16; ++k) book.add("IMAGE/MYRCL" + std::to_string(50 + k) + "G.BMP", beamPicture(k));
}
