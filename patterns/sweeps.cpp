#include "patterns/sweeps.h"

#include "patterns/pool_table.h"

void MoveSweepPool(int32_t) {}
void DrawSweepPool(int32_t) {}

void FireStage1Sweep01() {}
void FireStage1Sweep02() {}
void FireStage1Sweep03() {}
void FireStage1Sweep04() {}
void FireStage1Sweep05() {}
void FireStage1Sweep06() {}
