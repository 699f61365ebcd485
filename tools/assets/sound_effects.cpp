#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/assets/audio.h"
#include "tools/assets/noise.h"
#include "tools/assets/wav_writer.h"

namespace {

constexpr float kTwoPi = 6.28318530718f;

// Peaks of the two effects. The mixer adds without limiting, and the loudest
// mix the game makes is the stage tune (its loudest bars about 10 dB below
// full scale) with the explosion restarted in every frame of a death or a boss
// defeat and the shot restarted as it fires: the three peaks, the shot's
// lifted about 1 dB by the mixer's resampling, add up to about 1 dB below full
// scale, so no alignment of them clips. The ending tune, 4 dB below, has only
// the shot on top. A frame's worth of the explosion stays about 10 dB, and of
// the shot 6 dB, above the stage tune's level (tests/mixer/loudest_mix_test.cpp).
constexpr float kExplosionPeak = 0.37f;  // -8.6 dBFS
constexpr float kShotPeak = 0.21f;       // -13.6 dBFS

void scaleToPeak(std::vector<float>& s, float peak) {
  float largest = 0;
  for (float v : s) largest = std::max(largest, std::fabs(v));
  if (largest > 0) for (float& v : s) v *= peak / largest;
}

// One-pole low-pass, enough to turn white noise into rumble.
struct LowPass {
  float state = 0;
  float step(float in, float cutoffHz) {
    float k = 1.0f - std::exp(-kTwoPi * cutoffHz / kSampleRate);
    state += (in - state) * k;
    return state;
  }
};

}  // namespace

// A bright falling zap with a click of noise at the front.
Bytes makeShotSound() {
  const int n = kSampleRate * 13 / 100;
  std::vector<float> s(n);
  Lcg rng(7);
  float phase = 0;
  for (int i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / n;
    float freq = 2200.0f * std::pow(0.22f, t);
    phase += freq / kSampleRate;
    phase -= std::floor(phase);
    float square = phase < 0.5f ? 1.0f : -1.0f;
    float tri = 4.0f * std::fabs(phase - 0.5f) - 1.0f;
    float click = (rng.uniform() * 2 - 1) * std::exp(-t * 40.0f);
    float env = std::exp(-t * 5.0f) * std::min(1.0f, i / 40.0f);
    s[i] = 0.45f * env * (0.55f * square + 0.45f * tri) + 0.25f * click;
  }
  scaleToPeak(s, kShotPeak);
  return encodeWav(s);
}

// A thump under a noise burst whose brightness dies away with it.
Bytes makeExplosionSound() {
  const int n = kSampleRate * 9 / 10;
  std::vector<float> s(n);
  Lcg rng(1234);
  LowPass rumble, crackle;
  float phase = 0;
  for (int i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / n;
    float white = rng.uniform() * 2 - 1;
    float body = rumble.step(white, 2500.0f * std::exp(-t * 4.0f) + 120.0f) * 2.2f;
    float grit = crackle.step(white, 6000.0f) * std::exp(-t * 14.0f);
    phase += (90.0f * std::exp(-t * 3.0f) + 30.0f) / kSampleRate;
    float thump = std::sin(kTwoPi * phase) * std::exp(-t * 7.0f);
    float env = std::exp(-t * 4.2f) * std::min(1.0f, i / 60.0f);
    s[i] = env * (0.6f * body + 0.35f * thump) + 0.3f * grit;
  }
  scaleToPeak(s, kExplosionPeak);
  return encodeWav(s);
}
