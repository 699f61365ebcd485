/*
 * Defines the power-up item, both power flags, the beam segments and the beam cycle, all zero at
 * start.
 */
#include "world/tables_powerup.h"

PowerUpRecord PowerUpItem;
int32_t PoweredShotsFlag = 0;
int32_t FastShotsFlag = 0;
BeamSegmentRecord BeamSegments[BeamSegmentCount];
int32_t BeamCycle = 0;
