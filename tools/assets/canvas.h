#pragma once
#include <cstdint>
#include <vector>

struct Rgb {
  float r = 0, g = 0, b = 0;
};

Rgb rgb8(int r, int g, int b);
Rgb mix(Rgb a, Rgb b, float t);
Rgb scaled(Rgb c, float k);

// How partly covered pixels turn into the on/off transparency of the colour key.
enum class EdgeMode { Hard, Dither };

// Floating-point picture with coverage; black where nothing was painted.
class Canvas {
 public:
  Canvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Paints colour c with coverage a on top of what is there.
  void blend(int x, int y, Rgb c, float a);
  // Adds light: brightens what is there and raises the coverage.
  void addLight(int x, int y, Rgb c, float a);
  // Multiplies the colour already there (shading, scorch marks); coverage stays.
  void multiply(int x, int y, Rgb k, float a);

  Rgb colour(int x, int y) const;  // straight (not premultiplied) colour
  float coverage(int x, int y) const;

  void blit(const Canvas& src, int dx, int dy);
  // Draws src enlarged or reduced by k with its top-left at (dx, dy), filtered.
  void blitScaled(const Canvas& src, float dx, float dy, float k);
  void mirrorLeftToRight();

  // Top-down rows of RGB bytes: uncovered pixels are pure black and covered ones never are.
  std::vector<std::uint8_t> toRgb8(EdgeMode mode) const;

 private:
  int index(int x, int y) const { return (y * width_ + x) * 4; }
  int width_, height_;
  std::vector<float> px_;  // premultiplied r, g, b and coverage
};
