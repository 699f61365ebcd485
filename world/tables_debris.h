// Fragments that spray from a boss where the missiles strike it.
#pragma once
#include <cstdint>

struct DebrisPiece {
  float x, y;  // top-left of the 14x14 piece
  int32_t active;
};

constexpr int32_t DebrisRowCount = 200;    // row k follows missile k
constexpr int32_t DebrisRowLength = 30;    // room in a row
constexpr int32_t DebrisPiecesUsed = 3;    // of which these are used

extern DebrisPiece Stage1HitDebris[DebrisRowCount][DebrisRowLength];
extern DebrisPiece Stage2HitDebris[DebrisRowCount][DebrisRowLength];
