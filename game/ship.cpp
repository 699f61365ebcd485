#include "game/ship.h"

void ReadPlayControls() {}
void MoveShip() {}
void UpdateShip() {}
void UpdateDeathFragments() {}
void DrawDeathFragments() {}
void MoveDeathFragments() {}
