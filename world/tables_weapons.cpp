/*
 * Defines every player shot, missile and volley-shot table, plus the launcher counters and
 * muzzle-flash flags, all starting at zero.
 */
#include "world/tables_weapons.h"

ShotRecord MainShots[MainShotCount];
ShotRecord TripleShots[TripleShotCount];
ShotRecord SpreadShots[SpreadShotCount];
MissileRecord Missiles[MissileCount];
VolleyShotRecord VolleyShot[VolleyShotCount];
int32_t LauncherCounters[LauncherCount];
int32_t MuzzleFlashFlags[FlashCount];
