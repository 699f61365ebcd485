/*
 * Draws anti-aliased shapes on a Canvas. Each primitive walks the pixels of its bounding box,
 * clipped to the canvas, and turns the distance from each pixel centre to the shape's edge into a
 * coverage. It then blends the shader's colour there by coverage times opacity. Glows add light
 * instead, and the shade functions multiply what is already painted. rotated and mirroredX return
 * transformed copies of point lists.
 */
#include "tools/assets/shapes.h"

#include <algorithm>
#include <cmath>

namespace {

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Distance from P to the closest point of the segment. t is P's projection as a fraction of the
// segment, clamped to [0, 1] so the ends behave as round caps. A zero-length segment gives the
// distance to its start, which glow relies on.
float segmentDistance(float px, float py, float x0, float y0, float x1, float y1) {
  float dx = x1 - x0, dy = y1 - y0;
  float len2 = dx * dx + dy * dy;
  float t = len2 > 0 ? clamp01(((px - x0) * dx + (py - y0) * dy) / len2) : 0.0f;
  float ex = px - (x0 + t * dx), ey = py - (y0 + t * dy);
  return std::sqrt(ex * ex + ey * ey);
}

// Visits the pixels of a box clipped to the canvas; f gets the pixel centre.
template <typename F>
void forBox(const Canvas& c, float x0, float y0, float x1, float y1, F f) {
  int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
  int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
  // Right and bottom edges round up and are included, so x from 2.3 to 4.7 visits pixels 2 to 5; a
  // box off the canvas gives an empty range.
  int ix1 = std::min(c.width() - 1, static_cast<int>(std::ceil(x1)));
  int iy1 = std::min(c.height() - 1, static_cast<int>(std::ceil(y1)));
  for (int y = iy0; y <= iy1; ++y)
    for (int x = ix0; x <= ix1; ++x) f(x, y, x + 0.5f, y + 0.5f);
}

}  // namespace

Shader solid(Rgb c) {
  return [c](float, float) { return c; };
}

Shader linearGradient(float x0, float y0, Rgb c0, float x1, float y1, Rgb c1) {
  float dx = x1 - x0, dy = y1 - y0;
  // Kept above zero so equal endpoints don't divide by zero; the result is c0 before the start and
  // c1 past the end.
  float len2 = std::max(dx * dx + dy * dy, 1e-6f);
  return [=](float x, float y) { return mix(c0, c1, clamp01(((x - x0) * dx + (y - y0) * dy) / len2)); };
}

Shader radialGradient(float cx, float cy, float radius, Rgb inner, Rgb outer) {
  return [=](float x, float y) {
    float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
    return mix(inner, outer, clamp01(d / radius));
  };
}

void fillRect(Canvas& c, float x0, float y0, float x1, float y1, const Shader& s, float opacity) {
  forBox(c, x0, y0, x1, y1, [&](int x, int y, float px, float py) {
    // Each axis covers the overlap of the pixel's unit span with the rectangle: x0 = 2.25 gives
    // pixel 2 (centre 2.5) 0.75 and pixel 1 nothing. Corner pixels multiply both axes.
    float cover = clamp01(std::min(px - x0 + 0.5f, x1 - px + 0.5f)) * clamp01(std::min(py - y0 + 0.5f, y1 - py + 0.5f));
    c.blend(x, y, s(px, py), cover * opacity);
  });
}

void fillEllipse(Canvas& c, float cx, float cy, float rx, float ry, const Shader& s, float opacity) {
  if (rx <= 0 || ry <= 0) return;
  float rmin = std::min(rx, ry);
  forBox(c, cx - rx - 1, cy - ry - 1, cx + rx + 1, cy + ry + 1, [&](int x, int y, float px, float py) {
    float nx = (px - cx) / rx, ny = (py - cy) / ry;
    // Scaling the normalised radius by the smaller radius approximates the distance to the outline
    // in pixels: rx = ry = 10 and a centre 10.2 away give d = 0.2 and coverage 0.3.
    float d = (std::sqrt(nx * nx + ny * ny) - 1.0f) * rmin;
    c.blend(x, y, s(px, py), clamp01(0.5f - d) * opacity);
  });
}

void fillCircle(Canvas& c, float cx, float cy, float r, const Shader& s, float opacity) {
  fillEllipse(c, cx, cy, r, r, s, opacity);
}

void fillPolygon(Canvas& c, const std::vector<Point>& pts, const Shader& s, float opacity) {
  if (pts.size() < 3) return;
  float y0 = pts[0].y, y1 = y0;
  for (const Point& p : pts) y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  const int rowFirst = std::max(0, static_cast<int>(std::floor(y0)));
  const int rowLast = std::min(c.height() - 1, static_cast<int>(std::ceil(y1)));
  const int w = c.width();
  std::vector<float> cover(static_cast<size_t>(w));
  std::vector<float> crossings;
  // Four sub-rows per pixel row, each filled between its even-odd crossings at quarter-pixel steps.
  for (int y = rowFirst; y <= rowLast; ++y) {
    std::fill(cover.begin(), cover.end(), 0.0f);
    for (int sy = 0; sy < 4; ++sy) {
      const float yy = y + (sy + 0.5f) / 4;
      crossings.clear();
      // Takes the edge from vertex j to vertex i, with j starting at the last vertex so the
      // outline closes. The strict test counts a vertex lying on the sample row once and skips
      // horizontal edges.
      for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const Point& a = pts[i];
        const Point& b = pts[j];
        if ((a.y > yy) != (b.y > yy)) crossings.push_back((b.x - a.x) * (yy - a.y) / (b.y - a.y) + a.x);
      }
      std::sort(crossings.begin(), crossings.end());
      for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
        // Samples at x + (sx + 0.5) / 4 inside [left, right).
        int first = static_cast<int>(std::ceil(crossings[k] * 4 - 0.5f));
        int last = static_cast<int>(std::ceil(crossings[k + 1] * 4 - 0.5f)) - 1;
        first = std::max(first, 0);
        last = std::min(last, w * 4 - 1);
        // Crossings 1.0 and 2.0 give q = 4 to 7, the four samples of pixel 1; with four sub-rows
        // each adding 1/16, a fully covered pixel reaches 1.
        for (int q = first; q <= last; ++q) cover[q >> 2] += 1.0f / 16;
      }
    }
    for (int x = 0; x < w; ++x)
      if (cover[x] > 0) c.blend(x, y, s(x + 0.5f, y + 0.5f), cover[x] * opacity);
  }
}

void strokeLine(Canvas& c, float x0, float y0, float x1, float y1, float width, const Shader& s, float opacity) {
  float h = width / 2;
  forBox(c, std::min(x0, x1) - h - 1, std::min(y0, y1) - h - 1, std::max(x0, x1) + h + 1, std::max(y0, y1) + h + 1,
         [&](int x, int y, float px, float py) {
           float d = segmentDistance(px, py, x0, y0, x1, y1);
           // With width 3, a centre 1.5 from the segment gets 0.5 and one 2 away gets none.
           c.blend(x, y, s(px, py), clamp01(h + 0.5f - d) * opacity);
         });
}

void strokePolyline(Canvas& c, const std::vector<Point>& pts, float width, const Shader& s, float opacity) {
  for (size_t i = 1; i < pts.size(); ++i) strokeLine(c, pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y, width, s, opacity);
}

void strokeEllipse(Canvas& c, float cx, float cy, float rx, float ry, float width, const Shader& s, float opacity) {
  float rmin = std::min(rx, ry);
  if (rmin <= 0) return;
  forBox(c, cx - rx - width, cy - ry - width, cx + rx + width, cy + ry + width, [&](int x, int y, float px, float py) {
    float nx = (px - cx) / rx, ny = (py - cy) / ry;
    // Absolute distance to the outline, so the coverage forms a ring of the given width centred on
    // it.
    float d = std::fabs(std::sqrt(nx * nx + ny * ny) - 1.0f) * rmin;
    c.blend(x, y, s(px, py), clamp01(width / 2 + 0.5f - d) * opacity);
  });
}

void glow(Canvas& c, float cx, float cy, float radius, Rgb colour, float intensity, float power) {
  glowLine(c, cx, cy, cx, cy, radius, colour, intensity, power);
}

void glowLine(Canvas& c, float x0, float y0, float x1, float y1, float radius, Rgb colour, float intensity,
              float power) {
  if (radius <= 0) return;
  forBox(c, std::min(x0, x1) - radius, std::min(y0, y1) - radius, std::max(x0, x1) + radius,
         std::max(y0, y1) + radius, [&](int x, int y, float px, float py) {
           // Radius 10, distance 5 and power 2 give t = 0.5 and light of intensity times 0.25.
           float t = 1.0f - segmentDistance(px, py, x0, y0, x1, y1) / radius;
           if (t > 0) c.addLight(x, y, colour, intensity * std::pow(t, power));
         });
}

void shadeEllipse(Canvas& c, float cx, float cy, float rx, float ry, Rgb factor, float strength) {
  forBox(c, cx - rx, cy - ry, cx + rx, cy + ry, [&](int x, int y, float px, float py) {
    float nx = (px - cx) / rx, ny = (py - cy) / ry;
    float t = 1.0f - std::sqrt(nx * nx + ny * ny);
    // Full strength over the inner half of the ellipse, falling linearly to 0 at its outline, so
    // the box needs no padding.
    if (t > 0) c.multiply(x, y, factor, strength * std::min(1.0f, t * 2));
  });
}

void shadeLine(Canvas& c, float x0, float y0, float x1, float y1, float width, Rgb factor, float strength) {
  float h = width / 2;
  forBox(c, std::min(x0, x1) - h - 1, std::min(y0, y1) - h - 1, std::max(x0, x1) + h + 1, std::max(y0, y1) + h + 1,
         [&](int x, int y, float px, float py) {
           float d = segmentDistance(px, py, x0, y0, x1, y1);
           c.multiply(x, y, factor, strength * clamp01(h + 0.5f - d));
         });
}

std::vector<Point> rotated(const std::vector<Point>& pts, float cx, float cy, float angle) {
  float cs = std::cos(angle), sn = std::sin(angle);
  std::vector<Point> out;
  out.reserve(pts.size());
  for (const Point& p : pts) {
    float dx = p.x - cx, dy = p.y - cy;
    out.push_back({cx + dx * cs - dy * sn, cy + dx * sn + dy * cs});
  }
  return out;
}

std::vector<Point> mirroredX(const std::vector<Point>& pts, float axisX) {
  std::vector<Point> out;
  out.reserve(pts.size());
  // Reflection reverses the outline's winding; walking the points backwards restores it.
  for (auto it = pts.rbegin(); it != pts.rend(); ++it) out.push_back({2 * axisX - it->x, it->y});
  return out;
}
