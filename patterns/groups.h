// Falling group formations dropped on the boss's fire schedules: pairs, stacks
// and arcs launched from fixed points of the boss, falling and fanning out.
#pragma once
#include <cstdint>

#include "patterns/falling.h"
#include "patterns/pool_core.h"
#include "world/tables_bosses.h"

// X(name) for each group pool, by stage and number.
#define GROUP_POOLS(X) \
  X(Stage1Group01) \
  X(Stage1Group02) \
  X(Stage1Group03) \
  X(Stage1Group04) \
  X(Stage1Group05) \
  X(Stage1Group06) \
  X(Stage1Group07) \
  X(Stage2Group01) \
  X(Stage2Group02) \
  X(Stage2Group03) \
  X(Stage2Group04) \
  X(Stage2Group05) \
  X(Stage2Group06) \
  X(Stage2Group07) \
  X(Stage2Group08) \
  X(Stage2Group09)

constexpr int32_t GroupPoolCount = 16;
constexpr int32_t MaxGroupsPerPool = 10;

// Where the launcher puts a group, relative to the boss.
enum : int32_t {
  LaunchColumn,  // x of the record armed := X; y of the whole group := Y(i)
  LaunchPair,    // x of the even record := XL, of the odd one := XR; y of the record armed := Y
  LaunchArc,     // x and y of the whole group := X(i), Y(i)
};

// Which part of the picture a record shows.
enum : int32_t {
  RectFixed,     // one rectangle for every record
  RectByIndex,   // frame i of the sheet for the record's place i in its group
  RectByParity,  // even records the picture, odd ones the odd picture
  RectAnimated,  // the record's own frame, advanced at every draw
};

struct GroupRow {
  int32_t pool;                          // PoolStage1Group01 ...
  const BossRecord* boss;                // launches follow this boss
  int32_t groups;                        // records = groups x motion.groupSize
  int32_t period;                        // schedule steps per cycle
  int32_t armedGroups;                   // groups 0.. that have a threshold
  int32_t thresholds[MaxGroupsPerPool];  // step of the cycle on which group k fires
  int32_t launch;                        // LaunchColumn / LaunchPair / LaunchArc
  float launchX[MaxFallingGroup];        // column: X; pair: XL, XR; arc: X(i)
  float launchY[MaxFallingGroup];        // column and arc: Y(i); pair: Y
  FallingMotion motion;
  int32_t rect;                          // RectFixed ...
  PoolPicture picture;
  PoolPicture odd;                       // RectByParity only
};

extern const GroupRow GroupRows[GroupPoolCount];

// The row of a group pool; null for any other pool.
const GroupRow* GroupRowOf(int32_t pool);

void MoveGroupPool(int32_t pool);
void DrawGroupPool(int32_t pool);

// Fire<Pool>: one step of the pool's fire schedule, called by the timetables.
// Arm<Pool>(record, groupBase): the launcher the schedule calls; groupBase is
// the first record of the record's group, anything else arms nothing.
#define DECLARE_GROUP_ENTRIES(name) \
  void Fire##name();                 \
  void Arm##name(int32_t record, int32_t groupBase);
GROUP_POOLS(DECLARE_GROUP_ENTRIES)
#undef DECLARE_GROUP_ENTRIES
