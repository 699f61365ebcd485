// The formation units' own bullets: one aimed bullet and one volley of five
// per unit slot.
#pragma once
#include <cstdint>

void SpawnUnitBullet(int32_t unit);
void SpawnUnitVolley(int32_t unit);
void MoveUnitBullet(int32_t unit);
void MoveUnitVolley(int32_t unit);
// style 0: the animated pellet; style 1: the round bullet
void DrawUnitBullet(int32_t unit, int32_t style);
void DrawUnitVolley(int32_t unit, int32_t style);
