/*
 * Defines the ship, its state counters, the held play keys and the death fragments, all zero at
 * start.
 */
#include "world/tables_ship.h"

ShipRecord Ship;
int32_t ShipAlive = 0;
int32_t ShipRecovering = 0;
int32_t RecoveryCounter = 0;
int32_t MusicCounter = 0;
int32_t PlayKeyState[PlayKeyCount];
DeathFragmentRecord DeathFragment[DeathFragmentCount];
