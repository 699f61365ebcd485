#include "game/hits.h"

#include "game/weapons.h"
#include "game/tables_weapons.h"

// Until the hit tests exist the pass only flies the shots and missiles.
void ResolvePlayerHits() {
  for (int32_t i = 0; i < SpreadShotCount; i++) MoveSpreadShot(i);
  for (int32_t i = 0; i < TripleShotCount; i++) MoveTripleShot(i);
  for (int32_t i = 0; i < MainShotCount; i++) MoveMainShot(i);
  for (int32_t i = 0; i < MissileCount; i++) MoveMissile(i);
}

void AddScore(int32_t) {}
void MarkUnitHit(int32_t) {}
void TakePowerUp() {}
void TakeUnitItem(int32_t) {}
void TestVolleyShotHits(int32_t) {}
