// Formation units and the item each one drops.
#pragma once
#include <cstdint>

// The second argument is not used.
void SpawnFormationUnit(int32_t unit, int32_t ignored, int32_t height);
void MoveFormationUnit(int32_t unit, int32_t pattern, int32_t marginX, int32_t marginY);
void DrawFormationUnit(int32_t unit, int32_t kind);
void DropUnitItem(int32_t unit);
void DrawUnitItem(int32_t unit);
void MoveUnitItem(int32_t unit);

int32_t CountActiveFormationUnits();
