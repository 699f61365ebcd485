/*
 * Turns a seed and a 2D position into smooth pseudo-random values in [0, 1]. lattice hashes each
 * integer corner to a value. valueNoise wraps the corners by the periods and mixes the four around
 * the point with smoothstep weights. fractalNoise sums octaves of doubling frequency and period
 * and halving amplitude, then divides by the total amplitude.
 */
#include "tools/assets/noise.h"

#include <cmath>

namespace {

float lattice(int x, int y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xFFFF) / 65535.0f;
}

// The result stays in [0, period) for negative v too: wrap(-1, 4) = ((-1 % 4) + 4) % 4 = 3.
int wrap(int v, int period) { return ((v % period) + period) % period; }

float smooth(float t) { return t * t * (3 - 2 * t); }

}  // namespace

float valueNoise(float x, float y, std::uint32_t seed, int periodX, int periodY) {
  float fx = std::floor(x), fy = std::floor(y);
  int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  float tx = smooth(x - fx), ty = smooth(y - fy);
  int x0 = wrap(ix, periodX), x1 = wrap(ix + 1, periodX);
  int y0 = wrap(iy, periodY), y1 = wrap(iy + 1, periodY);
  float a = lattice(x0, y0, seed), b = lattice(x1, y0, seed);
  float c = lattice(x0, y1, seed), d = lattice(x1, y1, seed);
  return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

float fractalNoise(float x, float y, std::uint32_t seed, int octaves, int periodX, int periodY) {
  float sum = 0, amplitude = 0.5f, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amplitude * valueNoise(x, y, seed + o * 101u, periodX, periodY);
    norm += amplitude;
    amplitude *= 0.5f;
    x *= 2;
    y *= 2;
    periodX *= 2;
    periodY *= 2;
  }
  return sum / norm;
}
