#include "patterns/groups.h"

#include "patterns/pool_table.h"

namespace {

// The pictures: a sheet of 40x40 frames, each record showing the frame of its
// place in its group; the round 40x40 cells of VAL405; the plain 20x20 bullet;
// the 24-frame 20x20 spinner.
constexpr PoolPicture Stack7Sheet = {&SprVal404, 0, 0, 40, 40, 7};
constexpr PoolPicture Stack5Sheet = {&SprVal402, 0, 0, 40, 40, 5};
constexpr PoolPicture PairLeftCell = {&SprVal405, 80, 0, 120, 40, 1};
constexpr PoolPicture PairRightCell = {&SprVal405, 160, 0, 200, 40, 1};
constexpr PoolPicture PairStraightCell = {&SprVal405, 120, 0, 160, 40, 1};
constexpr PoolPicture Plain20 = {&SprVall20, 0, 0, 20, 20, 1};
constexpr PoolPicture Spinner20 = {&SprVal20241, 0, 0, 20, 20, 24};
constexpr PoolPicture NoPicture = {};

// Hit boxes by bullet: dx low, high; dy low, high.
constexpr HitBox Stack7Box = {-10.0f, 30.0f, 0.0f, 30.0f};
constexpr HitBox Cell40Box = {0.0f, 20.0f, 0.0f, 20.0f};
constexpr HitBox Bullet20Box = {10.0f, 30.0f, 20.0f, 30.0f};

}  // namespace

// pool, boss, groups, period, groups armed, thresholds,
// launch rule, launch x, launch y,
// {fall px/s, group size, drift px/s by place in group, drift mode, hit box},
// rectangle rule, picture, odd picture.
// Partners share their schedule; the launch points and drifts of a pool and its
// mirror lie symmetric about the boss's centre line (x + 220, x + 250).
constexpr GroupRow GroupRows[GroupPoolCount] = {
    // Stage1Group01: a stack of seven at the centre, opening into a wide arc.
    {PoolStage1Group01, &Stage1Boss, 5, 140, 5, {25, 50, 75, 100, 125},
     LaunchColumn, {200}, {154, 183, 194, 200, 194, 183, 154},
     {200, 7, {-210, -140, -70, 0, 70, 140, 210}, DriftOncePerFrame, Stack7Box},
     RectByIndex, Stack7Sheet, NoPicture},
    // Stage1Group02: from two points, the slow bullets veering outwards.
    {PoolStage1Group02, &Stage1Boss, 10, 150, 8, {10, 20, 30, 70, 80, 90, 130, 140},
     LaunchPair, {120, 280}, {130},
     {250, 2, {-120, 120}, DriftOncePerFrame, Cell40Box},
     RectByParity, PairLeftCell, PairRightCell},
    // Stage1Group03: from Stage1Group02's points, the fast bullets straight down.
    {PoolStage1Group03, &Stage1Boss, 10, 150, 8, {10, 20, 30, 70, 80, 90, 130, 140},
     LaunchPair, {120, 280}, {130},
     {280, 2, {}, DriftOncePerFrame, Cell40Box},
     RectFixed, PairStraightCell, NoPicture},
    // Stage1Group04: an inner pair falling straight.
    {PoolStage1Group04, &Stage1Boss, 10, 140, 10, {10, 20, 30, 40, 50, 80, 90, 100, 110, 120},
     LaunchPair, {110, 310}, {170},
     {200, 2, {}, DriftOncePerFrame, Bullet20Box},
     RectFixed, Plain20, NoPicture},
    // Stage1Group05: the outer pair beside Stage1Group04's.
    {PoolStage1Group05, &Stage1Boss, 10, 140, 10, {10, 20, 30, 40, 50, 80, 90, 100, 110, 120},
     LaunchPair, {75, 345}, {150},
     {200, 2, {}, DriftOncePerFrame, Bullet20Box},
     RectFixed, Plain20, NoPicture},
    // Stage1Group06: a stack of three on the left, leaning out to the right.
    {PoolStage1Group06, &Stage1Boss, 10, 800, 10, {60, 120, 180, 240, 300, 360, 420, 480, 540, 600},
     LaunchColumn, {90}, {90, 113, 120},
     {120, 3, {30, 60, 90}, DriftOncePerFrame, Bullet20Box},
     RectFixed, Plain20, NoPicture},
    // Stage1Group07: Stage1Group06 mirrored.
    {PoolStage1Group07, &Stage1Boss, 10, 800, 10, {60, 120, 180, 240, 300, 360, 420, 480, 540, 600},
     LaunchColumn, {330}, {90, 113, 120},
     {120, 3, {-30, -60, -90}, DriftOncePerFrame, Bullet20Box},
     RectFixed, Plain20, NoPicture},

    // Stage2Group01: a stack of five at the centre, spinning.
    {PoolStage2Group01, &Stage2Boss, 10, 230, 10, {20, 40, 60, 80, 100, 120, 140, 160, 180, 200},
     LaunchColumn, {240}, {110, 133, 140, 133, 110},
     {130, 5, {-100, -50, 0, 50, 100}, DriftOncePerFrame, Bullet20Box},
     RectAnimated, Spinner20, NoPicture},
    // Stage2Group02: from two points, the slow bullets veering outwards.
    {PoolStage2Group02, &Stage2Boss, 10, 150, 8, {10, 20, 30, 70, 80, 90, 130, 140},
     LaunchPair, {150, 310}, {130},
     {250, 2, {-120, 120}, DriftOncePerFrame, Cell40Box},
     RectByParity, PairLeftCell, PairRightCell},
    // Stage2Group03: from Stage2Group02's points, the fast bullets straight down.
    {PoolStage2Group03, &Stage2Boss, 10, 150, 8, {10, 20, 30, 70, 80, 90, 130, 140},
     LaunchPair, {150, 310}, {130},
     {280, 2, {}, DriftOncePerFrame, Cell40Box},
     RectFixed, PairStraightCell, NoPicture},
    // Stage2Group04: a stack of five left of centre, opening slowly.
    {PoolStage2Group04, &Stage2Boss, 10, 860, 10, {80, 160, 240, 320, 400, 480, 560, 640, 720, 800},
     LaunchColumn, {200}, {60, 83, 90, 83, 60},
     {120, 5, {-100, -50, 0, 50, 100}, DriftOncePerFrame, Cell40Box},
     RectByIndex, Stack5Sheet, NoPicture},
    // Stage2Group05: Stage2Group04 mirrored.
    {PoolStage2Group05, &Stage2Boss, 10, 860, 10, {80, 160, 240, 320, 400, 480, 560, 640, 720, 800},
     LaunchColumn, {260}, {60, 83, 90, 83, 60},
     {120, 5, {-100, -50, 0, 50, 100}, DriftOncePerFrame, Cell40Box},
     RectByIndex, Stack5Sheet, NoPicture},
    // Stage2Group06: a stack of five far left, in bursts of three and four.
    {PoolStage2Group06, &Stage2Boss, 10, 260, 10, {10, 20, 30, 40, 100, 110, 120, 180, 190, 200},
     LaunchColumn, {110}, {60, 83, 90, 83, 60},
     {120, 5, {-100, -50, 0, 50, 100}, DriftOncePerFrame, Cell40Box},
     RectByIndex, Stack5Sheet, NoPicture},
    // Stage2Group07: Stage2Group06 mirrored.
    {PoolStage2Group07, &Stage2Boss, 10, 260, 10, {10, 20, 30, 40, 100, 110, 120, 180, 190, 200},
     LaunchColumn, {350}, {60, 83, 90, 83, 60},
     {120, 5, {-100, -50, 0, 50, 100}, DriftOncePerFrame, Cell40Box},
     RectByIndex, Stack5Sheet, NoPicture},
    // Stage2Group08: an arc of five on the left, its two ends veering outwards.
    {PoolStage2Group08, &Stage2Boss, 10, 150, 10, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100},
     LaunchArc, {76, 98, 120, 142, 164}, {50, 73, 80, 73, 50},
     {180, 5, {-100, 0, 0, 0, 100}, DriftOncePerFrame, Bullet20Box},
     RectAnimated, Spinner20, NoPicture},
    // Stage2Group09: Stage2Group08 mirrored.
    {PoolStage2Group09, &Stage2Boss, 10, 150, 10, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100},
     LaunchArc, {316, 338, 360, 382, 404}, {50, 73, 80, 73, 50},
     {180, 5, {-100, 0, 0, 0, 100}, DriftOncePerFrame, Bullet20Box},
     RectAnimated, Spinner20, NoPicture},
};

const GroupRow* GroupRowOf(int32_t pool) {
  for (const GroupRow& row : GroupRows) {
    if (row.pool == pool) return &row;
  }
  return nullptr;
}

// Arms record r of the group starting at g, and puts the group's other records
// at their launch places too, falling or not.
static void ArmBossGroup(const GroupRow& row, int32_t r, int32_t g) {
  FallingBullet* records = FallingPool(row.pool);
  if (records[r].active != 0) return;
  records[r].active = 1;
  const float bx = row.boss->x;
  const float by = row.boss->y;
  const int32_t n = row.motion.groupSize;
  switch (row.launch) {
    case LaunchColumn:
      records[r].x = bx + row.launchX[0];
      for (int32_t i = 0; i < n; i++) records[g + i].y = by + row.launchY[i];
      break;
    case LaunchPair:
      records[g].x = bx + row.launchX[0];
      records[g + 1].x = bx + row.launchX[1];
      records[r].y = by + row.launchY[0];
      break;
    case LaunchArc:
      for (int32_t i = 0; i < n; i++) {
        records[g + i].x = bx + row.launchX[i];
        records[g + i].y = by + row.launchY[i];
      }
      break;
  }
}

// Bounds of a launch call: record r inside the pool, g the first record of its group.
static bool IsGroupMember(const GroupRow& row, int32_t r, int32_t g) {
  const int32_t n = row.motion.groupSize;
  const int32_t count = PoolTable[row.pool].count;
  const bool pairOk = row.launch != LaunchPair || n == 2;
  return pairOk && n >= 1 && n <= MaxFallingGroup && g >= 0 && g % n == 0 && g + n <= count &&
         r >= g && r < g + n;
}

static void ArmGroup(int32_t pool, int32_t record, int32_t groupBase) {
  const GroupRow* row = GroupRowOf(pool);
  if (row != nullptr && IsGroupMember(*row, record, groupBase)) ArmBossGroup(*row, record, groupBase);
}

// All timers of a pool step together, wrapping to 0 at the period; group k is
// offered to the launcher, lowest record first, when its threshold comes up.
static void RunFireSchedule(int32_t pool) {
  const GroupRow* row = GroupRowOf(pool);
  if (row == nullptr) return;
  const int32_t groups = row->armedGroups < MaxGroupsPerPool ? row->armedGroups : MaxGroupsPerPool;
  RunTimerSchedule(FallingPool(pool), PoolTable[pool].count, row->period, row->motion.groupSize,
                   row->thresholds, groups, [row](int32_t r, int32_t g) {
                     if (IsGroupMember(*row, r, g)) ArmBossGroup(*row, r, g);
                   });
}

void MoveGroupPool(int32_t pool) {
  const GroupRow* row = GroupRowOf(pool);
  if (row != nullptr) MoveFallingPool(FallingPool(pool), PoolTable[pool].count, row->motion);
}

void DrawGroupPool(int32_t pool) {
  const GroupRow* row = GroupRowOf(pool);
  if (row == nullptr) return;
  FallingBullet* records = FallingPool(pool);
  for (int32_t r = 0; r < PoolTable[pool].count; r++) {
    FallingBullet& rec = records[r];
    switch (row->rect) {
      case RectByIndex: {
        int32_t place = r % row->motion.groupSize;  // a copy: the record's own frame is not used
        DrawPoolRecord(row->picture, rec.x, rec.y, place);
        break;
      }
      case RectByParity: {
        int32_t still = 0;
        DrawPoolRecord(r % 2 == 0 ? row->picture : row->odd, rec.x, rec.y, still);
        break;
      }
      default:  // fixed or animated: a still picture leaves the frame alone
        DrawPoolRecord(row->picture, rec.x, rec.y, rec.frame);
        break;
    }
  }
}

#define DEFINE_GROUP_ENTRIES(name)                                                       \
  void Fire##name() { RunFireSchedule(Pool##name); }                                     \
  void Arm##name(int32_t record, int32_t groupBase) { ArmGroup(Pool##name, record, groupBase); }
GROUP_POOLS(DEFINE_GROUP_ENTRIES)
#undef DEFINE_GROUP_ENTRIES
