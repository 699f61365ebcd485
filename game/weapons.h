// The player's five weapons: launchers, arming, drawing, and the per-frame
// flight that the hit pass applies to shots and missiles.
#pragma once
#include <cstdint>

void FireMainShot();
void FireTripleShot();
void FireSpreadShot();
void FireMissiles();
void FireVolley();

void ArmMainShot(int32_t a, int32_t b, int32_t c);
void ArmTripleShot(int32_t a, int32_t b, int32_t c);
void ArmSpreadShot(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f);
void ArmMissiles(int32_t a, int32_t b, int32_t c, int32_t d);
void ArmVolleyShot(int32_t i);

void DrawShots();
void DrawVolleyShots();

// One frame's flight of record i if it is active, removed at the screen edge.
void MoveMainShot(int32_t i);
void MoveTripleShot(int32_t i);
void MoveSpreadShot(int32_t i);
void MoveMissile(int32_t i);
// Volley shot i's flight: 1 while it flies on, 0 when idle or just retired
// at the screen edge.
int32_t MoveVolleyShot(int32_t i);

// Flying records of the five tables together.
int32_t CountActivePlayerShots();
