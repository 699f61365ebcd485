#pragma once
#include <cstdint>

// Small deterministic generator: the same seed gives the same pictures and sounds everywhere.
class Lcg {
 public:
  explicit Lcg(std::uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
  std::uint32_t next() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 8;
  }
  float uniform() { return (next() & 0xFFFFFF) / 16777216.0f; }  // [0, 1)
  float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }

 private:
  std::uint32_t state_;
};

// Smooth value noise in [0, 1]; the lattice repeats every period cells so tiles can join.
float valueNoise(float x, float y, std::uint32_t seed, int periodX = 1 << 20, int periodY = 1 << 20);
// Several octaves of value noise; each octave doubles the periods, so repetition is kept.
float fractalNoise(float x, float y, std::uint32_t seed, int octaves, int periodX = 1 << 16, int periodY = 1 << 16);
