/*
 * Implements the float Canvas, where each pixel stores premultiplied colour plus coverage.
 * Painting operations combine new paint into these values, and toRgb8 flattens the result to bytes
 * in which black marks uncovered pixels. Colour helpers work in 0..1 floats.
 */
#include "tools/assets/canvas.h"

#include <algorithm>
#include <cmath>

Rgb rgb8(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }

Rgb mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb scaled(Rgb c, float k) { return {c.r * k, c.g * k, c.b * k}; }

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), px_(static_cast<size_t>(width) * height * 4, 0.0f) {}

void Canvas::blend(int x, int y, Rgb c, float a) {
  // Out-of-range pixels and zero or negative coverage are ignored, so shapes may run off the
  // edges.
  if (!inside(x, y) || a <= 0) return;
  a = std::min(a, 1.0f);
  float* p = &px_[index(x, y)];
  // Over blending on premultiplied values: a half-covered red pixel painted with blue at 0.5 gives
  // r 0.25, b 0.5 and coverage 0.75.
  float keep = 1.0f - a;
  p[0] = c.r * a + p[0] * keep;
  p[1] = c.g * a + p[1] * keep;
  p[2] = c.b * a + p[2] * keep;
  p[3] = a + p[3] * keep;
}

void Canvas::addLight(int x, int y, Rgb c, float a) {
  if (!inside(x, y) || a <= 0) return;
  float* p = &px_[index(x, y)];
  // Light is added without clamping, so colour can exceed 1 until toRgb8 clamps it; coverage
  // combines like two overlapping layers.
  p[0] += c.r * a;
  p[1] += c.g * a;
  p[2] += c.b * a;
  p[3] = 1.0f - (1.0f - p[3]) * (1.0f - std::min(a, 1.0f));
}

void Canvas::multiply(int x, int y, Rgb k, float a) {
  if (!inside(x, y) || a <= 0) return;
  float* p = &px_[index(x, y)];
  a = std::min(a, 1.0f);
  // With a = 0.5 and k.r = 0, red halves.
  p[0] *= 1.0f + (k.r - 1.0f) * a;
  p[1] *= 1.0f + (k.g - 1.0f) * a;
  p[2] *= 1.0f + (k.b - 1.0f) * a;
}

Rgb Canvas::colour(int x, int y) const {
  if (!inside(x, y)) return {};
  const float* p = &px_[index(x, y)];
  if (p[3] <= 1e-6f) return {};
  // Dividing by coverage undoes the premultiplication; nearly empty pixels read as black.
  return {p[0] / p[3], p[1] / p[3], p[2] / p[3]};
}

float Canvas::coverage(int x, int y) const { return inside(x, y) ? px_[index(x, y) + 3] : 0.0f; }

void Canvas::blit(const Canvas& src, int dx, int dy) {
  for (int y = 0; y < src.height(); ++y)
    for (int x = 0; x < src.width(); ++x) {
      float a = src.coverage(x, y);
      if (a > 0) blend(x + dx, y + dy, src.colour(x, y), a);
    }
}

void Canvas::blitScaled(const Canvas& src, float dx, float dy, float k) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      // Maps the destination pixel centre back into src; with k = 2 and dx = 0, destination x 3
      // lands at src x 1.25.
      float sx = (x + 0.5f - dx) / k - 0.5f, sy = (y + 0.5f - dy) / k - 0.5f;
      if (sx < -1 || sy < -1 || sx > src.width() || sy > src.height()) continue;
      int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
      float fx = sx - x0, fy = sy - y0;
      float acc[4] = {0, 0, 0, 0};
      for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
          if (!src.inside(x0 + i, y0 + j)) continue;
          // Bilinear weights on premultiplied values; taps outside src add nothing, so the edges
          // fade out.
          float w = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
          const float* p = &src.px_[src.index(x0 + i, y0 + j)];
          for (int n = 0; n < 4; ++n) acc[n] += p[n] * w;
        }
      // Coverage is divided back out because blend expects straight colour.
      if (acc[3] > 1e-4f) blend(x, y, {acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3]}, acc[3]);
    }
}

void Canvas::mirrorLeftToRight() {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_ / 2; ++x)
      for (int k = 0; k < 4; ++k) px_[index(width_ - 1 - x, y) + k] = px_[index(x, y) + k];
}

std::vector<std::uint8_t> Canvas::toRgb8(EdgeMode mode) const {
  static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  std::vector<std::uint8_t> out(static_cast<size_t>(width_) * height_ * 3, 0);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      float a = coverage(x, y);
      // Hard keeps pixels with coverage of at least 0.5. Dither uses a 4x4 ordered threshold
      // between about 0.14 and 0.86, so soft edges become a pixel pattern.
      float threshold = mode == EdgeMode::Hard ? 0.5f : 0.12f + 0.76f * (kBayer[y & 3][x & 3] + 0.5f) / 16.0f;
      if (a < threshold) continue;
      Rgb c = colour(x, y);
      auto to8 = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
      std::uint8_t r = to8(c.r), g = to8(c.g), b = to8(c.b);
      if (r == 0 && g == 0 && b == 0) r = g = b = 1;  // pure black would punch a hole
      std::uint8_t* o = &out[(static_cast<size_t>(y) * width_ + x) * 3];
      o[0] = r;
      o[1] = g;
      o[2] = b;
    }
  return out;
}
