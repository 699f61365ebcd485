// The game's own pseudo-random generator: the recurrence and 0..32767 range of
// the C runtime the game was tuned on, so every random figure is reproducible
// whatever the host libc does.
#pragma once
#include <cstdint>

constexpr int32_t GameRandMax = 32767;
// What the generator holds before anything seeds it.
constexpr uint32_t GameRandStartSeed = 1;

void GameSrand(uint32_t seed);
int32_t GameRand();
uint32_t GameRandState();
