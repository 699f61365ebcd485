#include "game/powerup.h"

void UpdatePowerUp() {}
void MovePowerUp() {}
void SpawnPowerUp() {}
void DrawBeam() {}
