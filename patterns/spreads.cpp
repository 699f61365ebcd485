#include "patterns/spreads.h"

#include "patterns/pool_table.h"

void MoveSpreadPool(int32_t) {}
void DrawSpreadPool(int32_t) {}

void FireStage1Spread03() {}
void FireStage1Spread04() {}
void FireStage1Spread01() {}
void FireStage1Spread02() {}
void FireStage2Ring01() {}
void FireStage2Ring02() {}
void FireStage2Spread04() {}
void FireStage2Spread05() {}
void FireStage2Spread06() {}
void FireStage2Spread07() {}
void FireStage2Spread01() {}
void FireStage2Spread02() {}
void FireStage2Spread03() {}
