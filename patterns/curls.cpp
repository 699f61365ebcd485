#include "patterns/curls.h"

#include "patterns/pool_table.h"

void MoveCurlPool(int32_t) {}
void DrawCurlPool(int32_t) {}

void SpawnStage2Curl01() {}
void SpawnStage2Curl02() {}
