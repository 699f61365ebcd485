// Title, closing pictures, banners, ranking board, continue prompt and the digit sheets.
#include <cmath>
#include <string>
#include <vector>

#include "tools/assets/bitmap_font.h"
#include "tools/assets/effects.h"
#include "tools/assets/fighter.h"
#include "tools/assets/noise.h"
#include "tools/assets/picture_book.h"
#include "tools/assets/star_streaks.h"

namespace {

const Rgb kInk = rgb8(10, 10, 30);  // outline colour: near black but never the transparent key

TextStyle style(int scale, Shader fill, bool outlined = true, float shadow = 0) {
  TextStyle s;
  s.scale = scale;
  s.fill = std::move(fill);
  s.outlined = outlined;
  s.outline = kInk;
  s.shadow = shadow;
  return s;
}

// The gradient runs in canvas coordinates, so callers pass the text's own top and bottom, and
// every caller uses bottom = top + 7 × scale: the scale-5 title at y 36 passes 36 and 71. Both x
// values are 0, so the colour changes only with y.
Shader goldText(float top, float bottom) { return linearGradient(0, top, rgb8(255, 250, 190), 0, bottom, rgb8(240, 120, 30)); }
Shader iceText(float top, float bottom) { return linearGradient(0, top, rgb8(240, 255, 255), 0, bottom, rgb8(70, 170, 255)); }

// Opaque night sky with stars, used behind the full-screen pictures.
void starrySky(Canvas& c, Rgb top, Rgb bottom, std::uint32_t seed) {
  // This covers the whole canvas first, so the picture has no transparent pixels before the stars
  // are added.
  fillRect(c, 0, 0, c.width(), c.height(), linearGradient(0, 0, top, 0, c.height(), bottom));
  // The fixed seed gives the same star field on every build.
  Lcg rng(seed);
  // Each of the 220 stars is one pixel at a truncated random position, with a brightness between
  // 0.3 and 1. Only those above 0.93 also get a small halo.
  for (int i = 0; i < 220; ++i) {
    float x = rng.range(0, c.width()), y = rng.range(0, c.height()), b = rng.range(0.3f, 1.0f);
    c.blend(static_cast<int>(x), static_cast<int>(y), scaled(rgb8(220, 230, 255), b), 1);
    if (b > 0.93f) glow(c, x, y, 4, rgb8(200, 220, 255), 0.6f);
  }
}

void planet(Canvas& c, float cx, float cy, float r, Rgb land, Rgb sea, Rgb air, std::uint32_t seed) {
  // The atmosphere goes down first, at 1.12 r, so the disc drawn next hides its middle.
  glow(c, cx, cy, r * 1.12f, air, 0.8f, 3);
  fillCircle(c, cx, cy, r, [=](float x, float y) {
    float n = fractalNoise(x / 40, y / 40, seed, 4);
    Rgb surface = n > 0.52f ? land : sea;
    // Light falls from the upper left. At the centre it is 1.2 − 0.18 = 1.02, on the upper-left
    // rim 1.92 (clamped to 1.2), and on the lower-right rim 1.2 − 1.08 = 0.12.
    float light = 1.2f - 0.9f * ((x - cx) * 0.6f + (y - cy) * 0.8f + r * 0.2f) / r;
    return scaled(surface, std::clamp(light, 0.12f, 1.2f));
  });
}

void panel(Canvas& c, float x0, float y0, float x1, float y1, Rgb border) {
  fillRect(c, x0, y0, x1, y1, linearGradient(0, y0, rgb8(20, 30, 80), 0, y1, rgb8(8, 10, 36)), 0.8f);
  // Two frames are stroked: the outer one at inset 0 with width 2.5, and an inner one at inset 4
  // with width 1 and 0.6. Each list repeats its first corner, so the line returns to its start.
  for (float inset : {0.0f, 4.0f}) {
    std::vector<Point> r = {{x0 + inset, y0 + inset}, {x1 - inset, y0 + inset}, {x1 - inset, y1 - inset},
                            {x0 + inset, y1 - inset}, {x0 + inset, y0 + inset}};
    strokePolyline(c, r, inset ? 1 : 2.5f, solid(border), inset ? 0.6f : 1);
  }
}

Canvas titlePicture() {
  Canvas c(360, 480);
  starrySky(c, rgb8(4, 6, 24), rgb8(30, 14, 50), 901);
  // The planet is centred at y 560 with radius 250, so its top reaches y 310 and only an arc shows
  // above the 480-pixel bottom edge.
  planet(c, 300, 560, 250, rgb8(90, 160, 90), rgb8(40, 90, 180), rgb8(90, 160, 255), 902);
  // The fighter climbing out, flames blazing.
  for (float nx : {24.5f, 35.5f})
    thrusterFlame(c, 120 + nx * 2, 160 + 64 * 2, 0, 1, 44, 18, 0.5f, 903, rgb8(220, 240, 255), rgb8(40, 90, 255));
  // The flames are drawn first so the fighter covers their roots. Their anchors are the nozzle
  // offsets (24.5 or 35.5, 64) doubled to match this scale-2 fighter.
  drawFighter(c, 120, 160, 2);
  drawTextCentred(c, "ZORVANDELIK", 180, 36, style(5, goldText(36, 71), true, 3));
  drawTextCentred(c, "SF SHOOTING", 180, 88, style(3, iceText(88, 109)));
  drawTextCentred(c, "VERSION2", 180, 118, style(2, solid(rgb8(255, 130, 200))));
  const char* keys[] = {"ENTER : START", "M : MOUSE STEERING", "K : KEYBOARD STEERING", "O : NO-DEATH PRACTICE"};
  // The lines sit 24 pixels apart from y 330, and only the first, the start key, is yellow.
  for (int i = 0; i < 4; ++i) drawTextCentred(c, keys[i], 180, 330 + i * 24, style(2, solid(i == 0 ? rgb8(255, 240, 120) : rgb8(230, 235, 255))));
  drawTextCentred(c, "S: PAUSE  T: TITLE  ESC: QUIT", 180, 440, style(1, solid(rgb8(170, 180, 220))));
  return c;
}

Canvas closingPicture1() {
  Canvas c(360, 480);
  starrySky(c, rgb8(6, 8, 30), rgb8(60, 30, 60), 911);
  planet(c, 180, 640, 330, rgb8(100, 170, 100), rgb8(40, 100, 190), rgb8(255, 200, 140), 912);
  // At x 250 the planet's rim lies at 640 − √(330² − 70²) ≈ 317.5, so this glow sits right on it.
  glow(c, 250, 318, 70, rgb8(255, 210, 140), 0.9f, 2.5f);  // the sun coming up over the rim
  // These are the same nozzle offsets as on the title, here at scale 1.
  for (float nx : {24.5f, 35.5f}) thrusterFlame(c, 150 + nx, 200 + 64, 0, 1, 16, 8, 0.2f, 913, rgb8(220, 240, 255), rgb8(40, 90, 255));
  drawFighter(c, 150, 200, 1);
  drawTextCentred(c, "PEACE RETURNS", 180, 60, style(3, goldText(60, 81), true, 2));
  drawTextCentred(c, "THE SKIES ARE QUIET AGAIN", 180, 100, style(1, solid(rgb8(220, 230, 255))));
  return c;
}

Canvas closingPicture2() {
  Canvas c(360, 480);
  starrySky(c, rgb8(2, 4, 16), rgb8(16, 10, 40), 921);
  planet(c, 70, 120, 50, rgb8(200, 140, 90), rgb8(150, 80, 60), rgb8(255, 170, 120), 922);
  drawTextCentred(c, "THE END", 180, 190, style(5, goldText(190, 225), true, 3));
  drawTextCentred(c, "THANK YOU FOR PLAYING", 180, 260, style(2, iceText(260, 274)));
  drawTextCentred(c, "ZORVANDELIK SF SHOOTING", 180, 420, style(1, solid(rgb8(180, 190, 230))));
  return c;
}

Canvas rankingBoard() {
  Canvas c(400, 100);
  panel(c, 24, 6, 376, 94, rgb8(120, 200, 255));
  drawTextCentred(c, "RANKING", 200, 16, style(5, iceText(16, 51), true, 2));
  drawTextCentred(c, "TOP PILOTS", 200, 66, style(2, solid(rgb8(255, 220, 120))));
  return c;
}

Canvas endingBanner() {
  Canvas c(300, 100);
  drawTextCentred(c, "MISSION", 150, 10, style(4, goldText(10, 38), true, 2));
  drawTextCentred(c, "COMPLETE", 150, 50, style(4, goldText(50, 78), true, 2));
  return c;
}

Canvas continuePrompt() {
  Canvas c(200, 100);
  panel(c, 2, 2, 198, 98, rgb8(255, 120, 90));
  drawTextCentred(c, "CONTINUE?", 100, 16, style(3, goldText(16, 37)));
  drawTextCentred(c, "PRESS Y", 100, 52, style(2, solid(rgb8(240, 245, 255))));
  drawTextCentred(c, "T: TITLE", 100, 80, style(1, solid(rgb8(170, 180, 220))));
  return c;
}

// Large score digits, 20x25 each.
Canvas largeDigits() {
  Canvas c(200, 25);
  // Digit d starts 3 pixels into its 20-pixel cell, at x = 20d + 3, so the 9 starts at 183.
  for (int d = 0; d < 10; ++d) drawText(c, std::string(1, static_cast<char>('0' + d)), 20 * d + 3, 2, style(3, iceText(2, 23)));
  return c;
}

// The status sheet: small 7x10 digits at (7d + 8, 70), the energy label at (200, 70), and the stars.
Canvas statusSheet() {
  Canvas c(224, 80);
  // Each digit is drawn one pixel right of and below its cell corner (7d + 8, 70), and the label
  // one pixel inside (200, 70).
  for (int d = 0; d < 10; ++d) drawText(c, std::string(1, static_cast<char>('0' + d)), 7 * d + 9, 71, style(1, solid(rgb8(255, 250, 200))));
  drawText(c, "NRG", 203, 71, style(1, solid(rgb8(120, 255, 160))));
  drawStarStreaks(c);
  return c;
}

}  // namespace

// Only the ranking board and the continue prompt are added without an edge mode argument; all the
// others ask for EdgeMode::Hard.
void paintScreens(PictureBook& book) {
  book.add("IMAGE/TITLEC.BMP", titlePicture(), EdgeMode::Hard);
  book.add("IMAGE/LRCG1.BMP", closingPicture1(), EdgeMode::Hard);
  book.add("IMAGE/LRCG2.BMP", closingPicture2(), EdgeMode::Hard);
  book.add("IMAGE/RANKING1.BMP", rankingBoard());
  book.add("IMAGE/MYGOODN.BMP", endingBanner(), EdgeMode::Hard);
  book.add("IMAGE/CONTINU1.BMP", continuePrompt());
  book.add("IMAGE/SUJI09_2.BMP", largeDigits(), EdgeMode::Hard);
  book.add("IMAGE/MYMY.BMP", statusSheet(), EdgeMode::Hard);
}
