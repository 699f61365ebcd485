// The power-up item and the beam it switches on.
#pragma once

// Draws the item, or powers the ship once it has been collected.
void UpdatePowerUp();
void MovePowerUp();
void SpawnPowerUp();
// The beam's drawing, animation and hit test for one frame.
void DrawBeam();
