// The two stages' timetables: which units fly and when, the power-up windows,
// the boss's attack windows and which unit fire is moved and drawn. Rows are in
// the order the stage frames test them; that order matters where two windows
// touch the same tables in one frame.
#include "game/bosses.h"
#include "game/stage_script.h"
#include "patterns/fans.h"
#include "patterns/groups.h"
#include "patterns/pellets.h"
#include "patterns/curls.h"
#include "patterns/spreads.h"
#include "patterns/sweeps.h"

namespace {

// ---- Stage 1 ---------------------------------------------------------------

// slot, pattern, margins, kind
const UnitRunRow Stage1Units[] = {
    {0, 1, 80, 80, 1},  {1, 2, 80, 80, 1},  {2, 2, 80, 80, 1},   {3, 3, 80, 80, 2},
    {4, 4, 80, 80, 2},  {5, 5, 80, 80, 0},  {6, 6, 80, 80, 0},   {7, 7, 80, 80, 0},
    {8, 8, 80, 80, 0},  {9, 9, 80, 80, 5},  {10, 10, 80, 80, 6}, {11, 5, 80, 80, 0},
    {12, 6, 80, 80, 0}, {13, 7, 80, 80, 4}, {14, 8, 80, 80, 4},
};

// slot, open while from < StageClock < to, entry height, fire armed with it
const UnitSpawnRow Stage1Spawns[] = {
    {9, 120, 700, 80, ArmsNothing},
    {10, 120, 700, 80, ArmsNothing},
    {0, 250, 500, 80, ArmsBullet},
    {1, 300, 600, 80, ArmsBullet | ArmsVolley},
    {2, 350, 600, 80, ArmsBullet | ArmsVolley},
    {3, 600, 900, 80, ArmsBullet | ArmsVolley},
    {4, 700, 900, 80, ArmsBullet | ArmsVolley},
    {5, 800, 1200, 80, ArmsBullet},
    {6, 900, 1250, 80, ArmsBullet},
    {7, 1050, 1200, 80, ArmsBullet | ArmsVolley},
    {8, 1050, 1200, 80, ArmsBullet | ArmsVolley},
    {9, 1200, 1300, 80, ArmsNothing},
    {10, 1300, 1400, 80, ArmsNothing},
    {11, 1300, 1450, 80, ArmsNothing},
    {12, 1300, 1450, 80, ArmsNothing},
    {13, 1350, 1500, 80, ArmsNothing},
    {14, 1350, 1500, 80, ArmsNothing},
};

// Clock windows, both ends inclusive: at stage 1's rate of 20 per second each 50-unit window lasts
// about 2.5 seconds, and SpawnPowerUp is called on every frame of it.
const ClockWindow Stage1PowerUps[] = {{500, 550}, {800, 850}, {950, 1000}};

// The six middle fans, fired together by several attack windows below; the macro is undefined
// right after the table so it stays local to it.
#define STAGE1_SIX_FANS                                                                \
  SpawnStage1Fan03, SpawnStage1Fan04, SpawnStage1Fan05, SpawnStage1Fan06, SpawnStage1Fan07, \
      SpawnStage1Fan08

// open while from <= AttackCounter <= to
const AttackWindow Stage1Attacks[] = {
    {1, 200, {FireStage1Spread04}},
    {600, 900, {FireStage1Spread04}},
    {1400, 1900, {FireStage1Spread04}},
    {2300, 2800, {SpawnStage1Fan02, SpawnStage1Fan10}},
    {3300, 3600, {SpawnStage1Fan02, SpawnStage1Fan10}},
    {3600, 4250, {STAGE1_SIX_FANS}},
    {1, 3000, {FireStage1Sweep03, FireStage1Sweep04}},
    {1400, 4300, {FireStage1Sweep01, FireStage1Sweep02}},
    {2000, 4300, {FireStage1Sweep05, FireStage1Sweep06}},
    {100, 170, {SpawnStage1Fan02, SpawnStage1Fan10}},
    {170, 200, {STAGE1_SIX_FANS}},
    {200, 300, {FireStage1Spread03}},
    {250, 460, {FireStage1Spread01}},
    {400, 580, {FireStage1Spread02}},
    {500, 600, {FireStage1Group03, FireStage1Group02}},
    {600, 800, {FireStage1Group04, FireStage1Group05}},
    {600, 720, {SpawnStage1Fan02, SpawnStage1Fan10}},
    {720, 760, {STAGE1_SIX_FANS}},
    {800, 900, {FireStage1Group06, FireStage1Group07, FireStage1Group03, FireStage1Group02}},
    {900, 1100, {FireStage1Group01}},
    {1100, 1400, {STAGE1_SIX_FANS}},
};
#undef STAGE1_SIX_FANS

// slot, style
const UnitShotRow Stage1Bullets[] = {{0, 0}, {1, 1}, {2, 1}, {3, 0}, {4, 0},
                                     {5, 0}, {6, 0}, {7, 1}, {8, 1}};
// Volleys are listed for exactly the slots whose spawn rows arm ArmsVolley: 1, 2, 3, 4, 7 and 8.
const UnitShotRow Stage1Volleys[] = {{1, 0}, {2, 0}, {3, 1}, {4, 1}, {7, 0}, {8, 0}};

// ---- Stage 2 ---------------------------------------------------------------

const UnitRunRow Stage2Units[] = {
    {0, 1, 80, 80, 4},     {1, 2, 80, 80, 4},     {2, 2, 80, 80, 4},    {3, 3, 80, 80, 2},
    {4, 4, 80, 80, 2},     {5, 5, 80, 80, 0},     {6, 6, 80, 80, 0},    {7, 7, 80, 80, 0},
    {8, 8, 80, 80, 0},     {9, 9, 80, 80, 5},     {10, 10, 80, 80, 6},  {15, 0, 240, 450, 7},
    {16, 0, 240, 450, 7},  {17, 3, 240, 450, 9},  {18, 4, 240, 450, 9}, {19, 0, 240, 660, 10},
    {20, 0, 240, 660, 10},
};

// The large units 15..20 enter from 300 or 440 pixels above the screen, and their margins in
// Stage2Units keep them from being parked on entry: slot 19 starts at y = -440, and -440 + 660 =
// 220 is not below zero, while an 80 margin would park it at once.
const UnitSpawnRow Stage2Spawns[] = {
    {5, 80, 150, 80, ArmsBullet},
    {6, 90, 160, 80, ArmsBullet},
    {7, 100, 180, 80, ArmsBullet | ArmsVolley},
    {8, 105, 180, 80, ArmsBullet | ArmsVolley},
    {9, 120, 200, 80, ArmsNothing},
    {10, 130, 200, 80, ArmsNothing},
    {15, 180, 250, 300, ArmsVolley},
    {16, 180, 250, 300, ArmsVolley},
    {17, 240, 300, 300, ArmsVolley},
    {18, 240, 300, 300, ArmsVolley},
    {19, 280, 350, 440, ArmsVolley},
    {20, 340, 400, 440, ArmsVolley},
    {0, 300, 400, 80, ArmsBullet},
    {1, 300, 400, 80, ArmsBullet},
};

// At stage 2's rate of 18 per second each 50-unit window lasts about 2.8 seconds.
const ClockWindow Stage2PowerUps[] = {{300, 350}, {500, 550}, {800, 850}, {1000, 1050}};

// Twelve fans, 04..12 then 01..03; the calls of a window run in this order.
#define STAGE2_TWELVE_FANS                                                                  \
  SpawnStage2Fan04, SpawnStage2Fan05, SpawnStage2Fan06, SpawnStage2Fan07, SpawnStage2Fan08, \
      SpawnStage2Fan09, SpawnStage2Fan10, SpawnStage2Fan11, SpawnStage2Fan12, SpawnStage2Fan01, \
      SpawnStage2Fan02, SpawnStage2Fan03

// AttackCounter runs 1..2300 here. Rows that share a counter value all run, in table order: at 250
// both of the first two rows are open, so their four group calls run twice that frame. The pellet
// row from 1 to 30 opens first in each cycle but is tested last.
const AttackWindow Stage2Attacks[] = {
    {200, 250, {FireStage2Group06, FireStage2Group07, FireStage2Group04, FireStage2Group05}},
    {250, 400, {FireStage2Group06, FireStage2Group07, FireStage2Group04, FireStage2Group05}},
    {300, 500, {SpawnStage2Curl01, SpawnStage2Curl02}},
    {350, 380, {STAGE2_TWELVE_FANS}},
    {400, 500, {FireStage2Ring01, FireStage2Ring02}},
    {450, 500, {FireStage2Group01}},
    {500, 700, {FireStage2Group04, FireStage2Group05}},
    {480, 580, {FireStage2Group03, FireStage2Group02}},
    {580, 700, {FireStage2Group08, FireStage2Group09}},
    {800, 900, {STAGE2_TWELVE_FANS}},
    {700, 900, {SpawnStage2Curl01, SpawnStage2Curl02}},
    {700, 1000, {FireStage2Group04, FireStage2Group05}},
    {750, 1100, {FireStage2Group06, FireStage2Group07}},
    {1050, 1300, {FireStage2Group08, FireStage2Group09}},
    {1320, 1500, {FireStage2Spread04, FireStage2Spread05}},
    {1520, 1800, {FireStage2Spread06, FireStage2Spread07}},
    {1820, 2000, {FireStage2Spread01}},
    {2020, 2300, {FireStage2Spread02, FireStage2Spread03}},
    {1, 30, {SpawnStage2Pellet01, SpawnStage2Pellet02, SpawnStage2Pellet03, SpawnStage2Pellet04,
             SpawnStage2Pellet05, SpawnStage2Pellet06, SpawnStage2Pellet07, SpawnStage2Pellet08,
             SpawnStage2Pellet09}},
};
#undef STAGE2_TWELVE_FANS

// Bullets are moved and drawn for slots 0..8 only; the large units' fire runs through the volley
// rows.
const UnitShotRow Stage2Bullets[] = {{0, 0}, {1, 1}, {2, 1}, {3, 0}, {4, 0},
                                     {5, 0}, {6, 0}, {7, 1}, {8, 1}};
// Slots 15..20 match their ArmsVolley spawn rows.
const UnitShotRow Stage2Volleys[] = {{1, 0},  {2, 0},  {3, 1},  {4, 1},  {7, 0},  {8, 0},
                                     {15, 1}, {16, 1}, {17, 1}, {18, 1}, {19, 0}, {20, 0}};

// The array's row count as a compile-time int32_t, so each count in the scripts follows its table.
template <typename T, int N>
constexpr int32_t CountOf(const T (&)[N]) {
  return N;
}

}  // namespace

// The boss phase opens above clock 1460, just before the last spawn windows close at 1500. The
// time-out at 10000 lies below phaseTo, so the phase stays open through it; at 20 per second the
// time-out comes about 427 seconds after the phase opens. The attack cycle of 4300 is where the
// last attack windows end.
const StageScript Stage1Script = {
    20.0f,       // clock rate
    1460.0f,     // boss phase from
    10100.0f,    // boss phase to
    1010.0f,     // attack band top
    4300,        // attack cycle
    10000.0f,    // time-out from
    &Stage1Boss, MoveStage1Boss, DrawStage1Boss, RunStage1BossDefeat,
    Stage1Units, CountOf(Stage1Units),
    Stage1Spawns, CountOf(Stage1Spawns),
    Stage1PowerUps, CountOf(Stage1PowerUps),
    Stage1Attacks, CountOf(Stage1Attacks),
    Stage1Bullets, CountOf(Stage1Bullets),
    Stage1Volleys, CountOf(Stage1Volleys),
};

// The boss phase opens above 350 while unit spawns still run to 400, so units and boss share the
// screen. The cycle of 2300 ends with the last attack window, and at 18 per second the time-out at
// 11000 comes about 592 seconds into the phase.
const StageScript Stage2Script = {
    18.0f,
    350.0f,
    11100.0f,
    980.0f,
    2300,
    11000.0f,
    &Stage2Boss, MoveStage2Boss, DrawStage2Boss, RunStage2BossDefeat,
    Stage2Units, CountOf(Stage2Units),
    Stage2Spawns, CountOf(Stage2Spawns),
    Stage2PowerUps, CountOf(Stage2PowerUps),
    Stage2Attacks, CountOf(Stage2Attacks),
    Stage2Bullets, CountOf(Stage2Bullets),
    Stage2Volleys, CountOf(Stage2Volleys),
};
