// Curl waves of the stage-2 boss.
#pragma once
#include <cstdint>

void MoveCurlPool(int32_t pool);
void DrawCurlPool(int32_t pool);

void SpawnStage2Curl01();
void SpawnStage2Curl02();

