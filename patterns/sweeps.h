// Radial sweeps: rotating streams of the stage-1 boss.
#pragma once
#include <cstdint>

void MoveSweepPool(int32_t pool);
void DrawSweepPool(int32_t pool);

void FireStage1Sweep01();
void FireStage1Sweep02();
void FireStage1Sweep03();
void FireStage1Sweep04();
void FireStage1Sweep05();
void FireStage1Sweep06();

