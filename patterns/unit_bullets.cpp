#include "patterns/unit_bullets.h"

void SpawnUnitBullet(int32_t) {}
void SpawnUnitVolley(int32_t) {}
void MoveUnitBullet(int32_t) {}
void MoveUnitVolley(int32_t) {}
void DrawUnitBullet(int32_t, int32_t) {}
void DrawUnitVolley(int32_t, int32_t) {}
