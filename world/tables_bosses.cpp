/*
 * Defines both bosses, their fly-by pictures and the four burst tables; as globals they start all
 * zero.
 */
#include "world/tables_bosses.h"

BossRecord Stage1Boss;
BossRecord Stage2Boss;
BossFlyBy Stage1FlyBy;
BossFlyBy Stage2FlyBy;
BurstRecord BossBursts[BossBurstCount];
BurstRecord Stage1SmallBursts[Stage1SmallBurstCount];
BurstRecord Stage2DefeatBursts[Stage2DefeatBurstCount];
BurstRecord Stage2SmallBursts[Stage2SmallBurstCount];
