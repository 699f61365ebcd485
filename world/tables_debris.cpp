/*
 * Defines the stage-1 and stage-2 boss-hit debris grids, which start all zero.
 */
#include "world/tables_debris.h"

DebrisPiece Stage1HitDebris[DebrisRowCount][DebrisRowLength];
DebrisPiece Stage2HitDebris[DebrisRowCount][DebrisRowLength];
