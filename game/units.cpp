#include "game/units.h"

void SpawnFormationUnit(int32_t, int32_t, int32_t) {}
void MoveFormationUnit(int32_t, int32_t, int32_t, int32_t) {}
void DrawFormationUnit(int32_t, int32_t) {}
void DropUnitItem(int32_t) {}
void DrawUnitItem(int32_t) {}
void MoveUnitItem(int32_t) {}
int32_t CountActiveFormationUnits() { return 0; }
