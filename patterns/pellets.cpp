#include "patterns/pellets.h"

#include "patterns/pool_table.h"

void MovePelletPool(int32_t) {}
void DrawPelletPool(int32_t) {}

void SpawnStage2Pellet01() {}
void SpawnStage2Pellet02() {}
void SpawnStage2Pellet03() {}
void SpawnStage2Pellet04() {}
void SpawnStage2Pellet05() {}
void SpawnStage2Pellet06() {}
void SpawnStage2Pellet07() {}
void SpawnStage2Pellet08() {}
void SpawnStage2Pellet09() {}
