/*
 * A linear congruential generator in one static state. GameRand returns bits 16 to 30 of each new
 * state.
 */
#include "engine/game_rand.h"

static uint32_t RandState = GameRandStartSeed;

void GameSrand(uint32_t seed) { RandState = seed; }

int32_t GameRand() {
  RandState = RandState * 214013u + 2531011u;
  return static_cast<int32_t>((RandState >> 16) & 0x7FFF);
}

uint32_t GameRandState() { return RandState; }
