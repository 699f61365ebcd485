#pragma once
#include <vector>

#include "tools/assets/byte_writer.h"

constexpr int kSampleRate = 22050;

// RIFF WAVE, PCM 16-bit mono, canonical 44-byte header; samples in [-1, 1] are clipped.
Bytes encodeWav(const std::vector<float>& samples);
