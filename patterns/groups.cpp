#include "patterns/groups.h"

#include "patterns/pool_table.h"

void MoveGroupPool(int32_t) {}
void DrawGroupPool(int32_t) {}

void FireStage1Group04() {}
void FireStage1Group05() {}
void FireStage1Group03() {}
void FireStage1Group02() {}
void FireStage1Group06() {}
void FireStage1Group07() {}
void FireStage1Group01() {}
void FireStage2Group06() {}
void FireStage2Group07() {}
void FireStage2Group08() {}
void FireStage2Group09() {}
void FireStage2Group04() {}
void FireStage2Group05() {}
void FireStage2Group01() {}
void FireStage2Group03() {}
void FireStage2Group02() {}
