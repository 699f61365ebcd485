// Aimed fans: streams of five bullets from a muzzle on the boss toward the ship.
#pragma once
#include <cstdint>

void MoveFanPool(int32_t pool);
void DrawFanPool(int32_t pool);

void SpawnStage1Fan03();
void SpawnStage1Fan04();
void SpawnStage1Fan05();
void SpawnStage1Fan06();
void SpawnStage1Fan07();
void SpawnStage1Fan08();
void SpawnStage1Fan02();
void SpawnStage1Fan10();
void SpawnStage2Fan04();
void SpawnStage2Fan05();
void SpawnStage2Fan06();
void SpawnStage2Fan07();
void SpawnStage2Fan08();
void SpawnStage2Fan09();
void SpawnStage2Fan10();
void SpawnStage2Fan11();
void SpawnStage2Fan12();
void SpawnStage2Fan01();
void SpawnStage2Fan02();
void SpawnStage2Fan03();

