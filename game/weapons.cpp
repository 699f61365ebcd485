#include "game/weapons.h"

void FireMainShot() {}
void FireTripleShot() {}
void FireSpreadShot() {}
void FireMissiles() {}
void FireVolley() {}

void ArmMainShot(int32_t, int32_t, int32_t) {}
void ArmTripleShot(int32_t, int32_t, int32_t) {}
void ArmSpreadShot(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
void ArmMissiles(int32_t, int32_t, int32_t, int32_t) {}
void ArmVolleyShot(int32_t) {}

void DrawShots() {}
void DrawVolleyShots() {}
void MoveVolleyShots() {}

void MoveMainShot(int32_t) {}
void MoveTripleShot(int32_t) {}
void MoveSpreadShot(int32_t) {}
void MoveMissile(int32_t) {}

int32_t CountActivePlayerShots() { return 0; }
