// The power-up item and the beam it switches on.
#pragma once
#include <cstdint>

// Draws the item, or powers the ship once it has been collected.
void UpdatePowerUp();
void MovePowerUp();
void SpawnPowerUp();
// The beam's drawing, animation and hit test for one frame.
void DrawBeam();
// DrawBeam's frame, returning how many segment-on-unit strikes it made (each
// marked the unit hit and scored 500).
int32_t RunBeam();
