/*
 * Draws the player's fighter from coordinates in a 60x70 design box. Placed maps design points to
 * canvas points, mirroring around x 30 for the other half and squeezing width toward that centre
 * line. Paired parts are painted from one side's coordinates twice, then the fuselage, cockpit,
 * panel lines and nozzle glows go on top in that order, so later parts cover earlier ones.
 */
#include "tools/assets/fighter.h"

#include <algorithm>
#include <vector>

#include "tools/assets/effects.h"
#include "tools/assets/shapes.h"

namespace {

struct Placed {
  float left, top, scale, squeeze;
  // Squeeze pulls x toward the centre line before scaling: with squeeze 0.5, design x 50 maps to
  // 40.
  Point at(float x, float y) const { return {left + (30 + (x - 30) * squeeze) * scale, top + y * scale}; }
  std::vector<Point> poly(std::initializer_list<Point> pts, bool mirror) const {
    std::vector<Point> out;
    // Mirroring reflects around x 30, so design 35 becomes 25.
    for (const Point& p : pts) out.push_back(at(mirror ? 60 - p.x : p.x, p.y));
    return out;
  }
};

}  // namespace

void drawFighter(Canvas& c, float left, float top, float scale, float squeeze) {
  const Placed P{left, top, scale, squeeze};
  const Rgb hull = rgb8(214, 222, 236), hullDark = rgb8(120, 132, 160), blue = rgb8(40, 90, 210), red = rgb8(200, 40, 50);
  // Light comes from the upper left.
  Shader lit = [&](float x, float y) {
    // u is 0 on the centre line and runs to plus or minus 1 at the squeezed box edges; v runs 0..1
    // from nose to tail, so the left side and the nose come out lighter.
    float u = (x - P.at(30, 0).x) / (30 * scale * squeeze);
    float v = (y - top) / (70 * scale);
    return scaled(mix(hull, hullDark, std::clamp(0.35f + 0.45f * u + 0.2f * v, 0.0f, 1.0f)), 1.0f);
  };
  // Pass false paints the parts right of the centre line, and pass true paints their mirror
  // images.
  for (bool m : {false, true}) {
    // Swept main wing with a blue leading edge and a red tip.
    fillPolygon(c, P.poly({{35, 27}, {55, 47}, {57, 57}, {45, 57}, {36, 53}}, m), lit);
    fillPolygon(c, P.poly({{35, 27}, {55, 47}, {55, 50}, {35, 31}}, m), solid(blue));
    fillPolygon(c, P.poly({{53, 44}, {57, 48}, {58, 58}, {54, 58}}, m), solid(red));
    // Canards near the nose.
    fillPolygon(c, P.poly({{33, 17}, {41, 26}, {41, 28}, {34, 27}}, m), lit);
    // Engine pod.
    fillPolygon(c, P.poly({{33, 40}, {38, 42}, {38, 63}, {33, 63}}, m), solid(hullDark));
    fillPolygon(c, P.poly({{34, 63}, {37, 63}, {37, 66}, {34, 66}}, m), solid(rgb8(60, 60, 72)));
  }
  // Fuselage.
  fillPolygon(c, P.poly({{30, 1}, {33, 10}, {35, 24}, {36, 44}, {35, 62}, {25, 62}, {24, 44}, {25, 24}, {27, 10}}, false), lit);
  // Centre stripe and cockpit canopy.
  fillPolygon(c, P.poly({{29, 32}, {31, 32}, {31, 58}, {29, 58}}, false), solid(blue));
  Point canopy = P.at(30, 21);
  fillEllipse(c, canopy.x, canopy.y, 3.0f * scale * squeeze, 7.5f * scale,
              linearGradient(canopy.x, canopy.y - 7 * scale, rgb8(200, 250, 255), canopy.x, canopy.y + 7 * scale, rgb8(10, 60, 120)));
  glow(c, canopy.x - scale, canopy.y - 3 * scale, 2.5f * scale, {1, 1, 1}, 0.7f);
  // Panel lines.
  Rgb line = {0.72f, 0.74f, 0.8f};
  for (bool m : {false, true}) {
    std::vector<Point> a = P.poly({{27, 31}, {26, 58}}, m);
    shadeLine(c, a[0].x, a[0].y, a[1].x, a[1].y, 0.8f * scale, line, 1);
    std::vector<Point> b = P.poly({{38, 45}, {52, 55}}, m);
    shadeLine(c, b[0].x, b[0].y, b[1].x, b[1].y, 0.8f * scale, line, 1);
  }
  // Hot nozzles.
  for (bool m : {false, true}) {
    // The nozzles sit at 24.5 and 35.5, the centres of the two engine exhausts.
    Point n = P.at(m ? 24.5f : 35.5f, 65);
    glow(c, n.x, n.y, 3.5f * scale, rgb8(255, 170, 80), 0.8f);
  }
}
