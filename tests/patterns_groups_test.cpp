// Falling group formations: the tables against the boss's symmetry, the fire
// schedule's beat, the three launch rules and the pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/zoDraw.h"
#include "engine/zoSystem.h"
#include "game/resets.h"
#include "layout/layout.h"
#include "patterns/groups.h"
#include "patterns/pool_pass.h"
#include "patterns/pool_table.h"
#include "tests/game_fixture.h"
#include "world/tables_bosses.h"
#include "world/tables_park.h"
#include "world/tables_ship.h"

namespace {

const float FieldShift = static_cast<float>(Layout.FieldLeft - 140);

struct GroupEntry {
  const char* name;
  int32_t pool;
  void (*fire)();
  void (*arm)(int32_t, int32_t);
  void (*move)();
  void (*draw)();
};

#define GROUP_ENTRY(name) {#name, Pool##name, Fire##name, Arm##name, Move##name, Draw##name},
const GroupEntry Entries[] = {GROUP_POOLS(GROUP_ENTRY)};
#undef GROUP_ENTRY

const GroupEntry& EntryOf(int32_t pool) {
  for (const GroupEntry& e : Entries) {
    if (e.pool == pool) return e;
  }
  ADD_FAILURE() << "no entry for pool " << pool;
  return Entries[0];
}

const GroupRow& Row(int32_t pool) {
  const GroupRow* row = GroupRowOf(pool);
  EXPECT_NE(row, nullptr);
  return row != nullptr ? *row : GroupRows[0];
}

int32_t GroupSize(int32_t pool) { return Row(pool).motion.groupSize; }
int32_t Width(const PoolPicture& p) { return p.right - p.left; }

// Where the launcher puts place i of a group, from the boss's top-left corner.
std::pair<float, float> LaunchOffset(const GroupRow& row, int32_t i) {
  switch (row.launch) {
    case LaunchColumn: return {row.launchX[0], row.launchY[i]};
    case LaunchPair: return {row.launchX[i], row.launchY[0]};
    default: return {row.launchX[i], row.launchY[i]};
  }
}

TEST(GroupTables, SizesAndSchedulesAreConsistent) {
  int32_t groupPools = 0;
  for (const PoolInfo& info : PoolTable) groupPools += info.kind == KindGroup;
  EXPECT_EQ(groupPools, GroupPoolCount);
  ASSERT_EQ(sizeof Entries / sizeof Entries[0], static_cast<size_t>(GroupPoolCount));
  for (const GroupRow& row : GroupRows) {
    SCOPED_TRACE(PoolTable[row.pool].name);
    EXPECT_EQ(PoolTable[row.pool].kind, KindGroup);
    EXPECT_EQ(GroupRowOf(row.pool), &row);  // no pool listed twice
    const int32_t n = row.motion.groupSize;
    EXPECT_GE(n, 1);
    EXPECT_LE(n, MaxFallingGroup);
    EXPECT_EQ(row.groups * n, PoolTable[row.pool].count);
    EXPECT_LE(row.armedGroups, row.groups);
    EXPECT_EQ(row.motion.driftMode, DriftOncePerFrame);
    if (row.launch == LaunchPair) { EXPECT_EQ(n, 2); }
    // Thresholds rise strictly inside the period; 0 would fire on the wrap.
    int32_t previous = 0;
    for (int32_t k = 0; k < row.armedGroups; k++) {
      EXPECT_GT(row.thresholds[k], previous) << "group " << k;
      EXPECT_LT(row.thresholds[k], row.period) << "group " << k;
      previous = row.thresholds[k];
    }
    if (row.rect == RectByIndex) { EXPECT_EQ(row.picture.frames, n); }
    if (row.rect == RectAnimated) { EXPECT_GT(row.picture.frames, 1); }
    if (row.rect == RectFixed || row.rect == RectByParity) { EXPECT_EQ(row.picture.frames, 1); }
    if (row.rect == RectByParity) { EXPECT_EQ(Width(row.odd), Width(row.picture)); }
  }
}

// Partners share their beat. Mirrors put place i of one pool and place
// n - 1 - i of the other symmetric about the boss's centre line: the pictures'
// centres, not their corners, are the mirror images.
TEST(GroupTables, PartnersShareTheBeatAndMirrorAboutTheBoss) {
  const std::pair<int32_t, int32_t> partners[] = {
      {PoolStage1Group02, PoolStage1Group03}, {PoolStage1Group04, PoolStage1Group05},
      {PoolStage1Group06, PoolStage1Group07}, {PoolStage2Group02, PoolStage2Group03},
      {PoolStage2Group04, PoolStage2Group05}, {PoolStage2Group06, PoolStage2Group07},
      {PoolStage2Group08, PoolStage2Group09},
  };
  for (const auto& [a, b] : partners) {
    SCOPED_TRACE(std::string(PoolTable[a].name) + " / " + PoolTable[b].name);
    EXPECT_EQ(Row(a).period, Row(b).period);
    EXPECT_EQ(Row(a).groups, Row(b).groups);
    ASSERT_EQ(Row(a).armedGroups, Row(b).armedGroups);
    for (int32_t k = 0; k < Row(a).armedGroups; k++) EXPECT_EQ(Row(a).thresholds[k], Row(b).thresholds[k]);
  }
  // Each pool with its mirror: itself for the centre stacks and the pairs.
  // A place's mirror is the place at the same height: the reversed place in
  // the pairs, arcs and symmetric stacks, the same place in the stacks of
  // three that lean to one side.
  struct Mirror {
    int32_t a, b;
    bool reversed;
  };
  const Mirror mirrors[] = {
      {PoolStage1Group01, PoolStage1Group01, true}, {PoolStage1Group02, PoolStage1Group02, true},
      {PoolStage1Group03, PoolStage1Group03, true}, {PoolStage1Group04, PoolStage1Group04, true},
      {PoolStage1Group05, PoolStage1Group05, true}, {PoolStage1Group06, PoolStage1Group07, false},
      {PoolStage2Group01, PoolStage2Group01, true}, {PoolStage2Group02, PoolStage2Group02, true},
      {PoolStage2Group03, PoolStage2Group03, true}, {PoolStage2Group04, PoolStage2Group05, true},
      {PoolStage2Group06, PoolStage2Group07, true}, {PoolStage2Group08, PoolStage2Group09, true},
  };
  int32_t covered = 0;
  for (const Mirror& m : mirrors) {
    SCOPED_TRACE(std::string(PoolTable[m.a].name) + " / " + PoolTable[m.b].name);
    covered += m.a == m.b ? 1 : 2;
    const GroupRow& ra = Row(m.a);
    const GroupRow& rb = Row(m.b);
    ASSERT_EQ(ra.boss, rb.boss);
    ASSERT_EQ(ra.motion.groupSize, rb.motion.groupSize);
    ASSERT_EQ(ra.launch, rb.launch);
    const float centre = ra.boss == &Stage1Boss ? 220.0f : 250.0f;
    const float w = static_cast<float>(Width(ra.picture));
    const int32_t n = ra.motion.groupSize;
    for (int32_t i = 0; i < n; i++) {
      SCOPED_TRACE("place " + std::to_string(i));
      const int32_t j = m.reversed ? n - 1 - i : i;
      const auto [xa, ya] = LaunchOffset(ra, i);
      const auto [xb, yb] = LaunchOffset(rb, j);
      EXPECT_EQ(xa + w / 2 - centre, centre - (xb + w / 2));
      EXPECT_EQ(ya, yb);
      EXPECT_EQ(ra.motion.drift[i], -rb.motion.drift[j]);
    }
  }
  EXPECT_EQ(covered, GroupPoolCount);
  // The two pair partners launch from the very same points.
  for (const auto& [a, b] : {std::pair<int32_t, int32_t>{PoolStage1Group02, PoolStage1Group03},
                             {PoolStage2Group02, PoolStage2Group03}}) {
    for (int32_t i = 0; i < 2; i++) EXPECT_EQ(LaunchOffset(Row(a), i), LaunchOffset(Row(b), i));
  }
}

class GroupSchedule : public ::testing::Test {
 protected:
  void SetUp() override {
    game_test::ResetEveryModule();
    Start();
  }
  // Every pool idle with its timers at 0, the bosses in place.
  static void Start() {
    ResetEnemyTables();
    Stage1Boss.x = FieldShift + 70.0f;
    Stage1Boss.y = 12.0f;
    Stage2Boss.x = FieldShift + 64.0f;
    Stage2Boss.y = 20.0f;
  }
};

bool GroupActive(int32_t pool, int32_t k) {
  const int32_t n = GroupSize(pool);
  bool any = false;
  for (int32_t r = k * n; r < k * n + n; r++) any = any || FallingPool(pool)[r].active != 0;
  return any;
}

int32_t ActiveCount(int32_t pool) {
  int32_t active = 0;
  for (int32_t r = 0; r < PoolTable[pool].count; r++) active += FallingPool(pool)[r].active;
  return active;
}

void Idle(int32_t pool) {
  for (int32_t r = 0; r < PoolTable[pool].count; r++) FallingPool(pool)[r].active = 0;
}

TEST_F(GroupSchedule, FirstFiringAfterAReset) {
  const std::pair<int32_t, int32_t> cases[] = {
      {PoolStage1Group01, 25}, {PoolStage2Group08, 10}, {PoolStage1Group02, 10},
      {PoolStage1Group06, 60}, {PoolStage2Group01, 20}, {PoolStage2Group04, 80},
  };
  for (const auto& [pool, first] : cases) {
    SCOPED_TRACE(PoolTable[pool].name);
    const GroupEntry& e = EntryOf(pool);
    for (int32_t step = 1; step < first; step++) e.fire();
    EXPECT_EQ(ActiveCount(pool), 0);
    EXPECT_EQ(FallingPool(pool)[0].timer, first - 1);
    e.fire();
    // The whole of group 0, nothing else.
    EXPECT_EQ(ActiveCount(pool), GroupSize(pool));
    EXPECT_TRUE(GroupActive(pool, 0));
    for (int32_t r = 0; r < PoolTable[pool].count; r++) EXPECT_EQ(FallingPool(pool)[r].timer, first);
  }
}

// Over a period and a bit, each group fires on its threshold's step and again
// a period later; the wrap from P - 1 to 0 fires nothing. Records are made idle
// after every step so that a group can fire whenever its beat comes.
TEST_F(GroupSchedule, EachGroupFiresOncePerPeriod) {
  struct Beat {
    int32_t pool;
    int32_t period;
    std::vector<int32_t> thresholds;
  };
  const Beat beats[] = {
      {PoolStage1Group01, 140, {25, 50, 75, 100, 125}},
      {PoolStage1Group02, 150, {10, 20, 30, 70, 80, 90, 130, 140}},  // pairs 8 and 9 never
      {PoolStage2Group06, 260, {10, 20, 30, 40, 100, 110, 120, 180, 190, 200}},
  };
  for (const Beat& beat : beats) {
    SCOPED_TRACE(PoolTable[beat.pool].name);
    std::vector<std::pair<int32_t, int32_t>> expected, fired;
    const int32_t steps = beat.period + beat.thresholds[0];
    for (size_t k = 0; k < beat.thresholds.size(); k++) {
      for (int32_t step = beat.thresholds[k]; step <= steps; step += beat.period)
        expected.push_back({step, static_cast<int32_t>(k)});
    }
    std::sort(expected.begin(), expected.end());
    for (int32_t step = 1; step <= steps; step++) {
      EntryOf(beat.pool).fire();
      for (int32_t k = 0; k < Row(beat.pool).groups; k++) {
        if (GroupActive(beat.pool, k)) fired.push_back({step, k});
      }
      Idle(beat.pool);
    }
    EXPECT_EQ(fired, expected);
  }
}

TEST_F(GroupSchedule, TheWrapFromLastStepToZeroFiresNothing) {
  FallingBullet* records = FallingPool(PoolStage2Group08);
  for (int32_t r = 0; r < 50; r++) records[r].timer = 149;
  FireStage2Group08();
  EXPECT_EQ(ActiveCount(PoolStage2Group08), 0);
  for (int32_t r = 0; r < 50; r++) EXPECT_EQ(records[r].timer, 0);
}

// Each group lands at its rule's places from the boss, in any layout.
TEST_F(GroupSchedule, LaunchPlacesFollowTheBoss) {
  struct Place {
    int32_t pool;
    const BossRecord* boss;
    std::vector<std::pair<float, float>> places;  // by place in group
  };
  const Place cases[] = {
      {PoolStage1Group01, &Stage1Boss,
       {{200, 154}, {200, 183}, {200, 194}, {200, 200}, {200, 194}, {200, 183}, {200, 154}}},
      {PoolStage1Group05, &Stage1Boss, {{75, 150}, {345, 150}}},
      {PoolStage1Group07, &Stage1Boss, {{330, 90}, {330, 113}, {330, 120}}},
      {PoolStage2Group03, &Stage2Boss, {{150, 130}, {310, 130}}},
      {PoolStage2Group05, &Stage2Boss, {{260, 60}, {260, 83}, {260, 90}, {260, 83}, {260, 60}}},
      {PoolStage2Group09, &Stage2Boss, {{316, 50}, {338, 73}, {360, 80}, {382, 73}, {404, 50}}},
  };
  for (const Place& c : cases) {
    SCOPED_TRACE(PoolTable[c.pool].name);
    while (ActiveCount(c.pool) == 0) EntryOf(c.pool).fire();
    for (size_t i = 0; i < c.places.size(); i++) {
      const FallingBullet& rec = FallingPool(c.pool)[i];
      EXPECT_EQ(rec.active, 1);
      EXPECT_EQ(rec.x, c.boss->x + c.places[i].first) << "place " << i;
      EXPECT_EQ(rec.y, c.boss->y + c.places[i].second) << "place " << i;
    }
  }
}

// Partners step together and launch in the same calls, from the same points
// (the pairs) or from points mirrored about the boss's centre line.
TEST_F(GroupSchedule, PartnersFireOnTheSameStepsFromMirroredPoints) {
  struct Partners {
    int32_t a, b;
    bool samePoints;
    bool reversed;  // place i mirrors place n - 1 - i
    float centre;
    float width;
  };
  const Partners cases[] = {
      {PoolStage1Group02, PoolStage1Group03, true, false, 220, 40},
      {PoolStage1Group04, PoolStage1Group04, false, true, 220, 20},
      {PoolStage1Group06, PoolStage1Group07, false, false, 220, 20},
      {PoolStage2Group04, PoolStage2Group05, false, true, 250, 40},
      {PoolStage2Group08, PoolStage2Group09, false, true, 250, 20},
  };
  for (const Partners& c : cases) {
    SCOPED_TRACE(std::string(PoolTable[c.a].name) + " / " + PoolTable[c.b].name);
    Start();
    const BossRecord& boss = Row(c.a).boss == &Stage1Boss ? Stage1Boss : Stage2Boss;
    const int32_t n = GroupSize(c.a);
    for (int32_t step = 1; step <= Row(c.a).period; step++) {
      EntryOf(c.a).fire();
      if (c.b != c.a) EntryOf(c.b).fire();
      for (int32_t r = 0; r < PoolTable[c.a].count; r++) {
        const FallingBullet& ra = FallingPool(c.a)[r];
        const int32_t mirror = c.reversed ? r - r % n + (n - 1 - r % n) : r;
        const FallingBullet& rb = FallingPool(c.b)[mirror];
        ASSERT_EQ(ra.active, rb.active) << "step " << step << " record " << r;
        if (ra.active == 0) continue;
        if (c.samePoints) {
          EXPECT_EQ(ra.x, rb.x);
        } else {
          EXPECT_EQ((ra.x + c.width / 2) - (boss.x + c.centre), (boss.x + c.centre) - (rb.x + c.width / 2));
        }
        EXPECT_EQ(ra.y, rb.y);
      }
    }
    EXPECT_EQ(ActiveCount(c.a), Row(c.a).armedGroups * n);
  }
}

struct RuleCase {
  int32_t pool;
  const char* rule;
  bool resetsX, resetsY;  // what the launch does to a record still falling
};

const RuleCase RuleCases[] = {
    {PoolStage1Group01, "column", false, true},
    {PoolStage1Group04, "pair", true, false},
    {PoolStage2Group08, "arc", true, true},
};

// Set group 0 up one step before its threshold, with the given records falling
// at places of their own.
void OneStepBeforeGroup0(int32_t pool, const std::vector<bool>& falling) {
  const GroupRow& row = Row(pool);
  for (int32_t r = 0; r < PoolTable[pool].count; r++) FallingPool(pool)[r].timer = row.thresholds[0] - 1;
  for (size_t i = 0; i < falling.size(); i++) {
    FallingBullet& rec = FallingPool(pool)[i];
    rec.active = falling[i] ? 1 : 0;
    rec.x = FieldShift + 300.0f + static_cast<float>(i);
    rec.y = 400.0f + static_cast<float>(i);
  }
}

TEST_F(GroupSchedule, AWholeGroupStillFallingIsLeftAlone) {
  for (const RuleCase& c : RuleCases) {
    SCOPED_TRACE(c.rule);
    const int32_t n = GroupSize(c.pool);
    OneStepBeforeGroup0(c.pool, std::vector<bool>(n, true));
    std::vector<FallingBullet> before(FallingPool(c.pool), FallingPool(c.pool) + n);
    EntryOf(c.pool).fire();
    for (int32_t i = 0; i < n; i++) {
      const FallingBullet& rec = FallingPool(c.pool)[i];
      EXPECT_EQ(rec.active, 1);
      EXPECT_EQ(rec.x, before[i].x);
      EXPECT_EQ(rec.y, before[i].y);
      EXPECT_EQ(rec.timer, Row(c.pool).thresholds[0]);
    }
  }
}

// Record 0 still falling, the others idle: the idle ones are armed at their
// places, and record 0 is pulled back along what its rule writes.
TEST_F(GroupSchedule, APartlyFallingGroupIsArmedAndPulledBack) {
  for (const RuleCase& c : RuleCases) {
    SCOPED_TRACE(c.rule);
    const GroupRow& row = Row(c.pool);
    const int32_t n = GroupSize(c.pool);
    std::vector<bool> falling(n, false);
    falling[0] = true;
    OneStepBeforeGroup0(c.pool, falling);
    const BossRecord& boss = *row.boss;
    EntryOf(c.pool).fire();
    for (int32_t i = 0; i < n; i++) {
      SCOPED_TRACE("place " + std::to_string(i));
      const FallingBullet& rec = FallingPool(c.pool)[i];
      const auto [x, y] = LaunchOffset(row, i);
      EXPECT_EQ(rec.active, 1);
      const bool keepsX = i == 0 && !c.resetsX;
      const bool keepsY = i == 0 && !c.resetsY;
      EXPECT_EQ(rec.x, keepsX ? FieldShift + 300.0f : boss.x + x);
      EXPECT_EQ(rec.y, keepsY ? 400.0f : boss.y + y);
    }
  }
}

// The launcher arms only a record of the group that starts at groupBase.
TEST_F(GroupSchedule, ArmIgnoresRecordsOutsideTheNamedGroup) {
  const std::pair<int32_t, int32_t> bad[] = {
      {-1, 0}, {35, 35}, {7, 0}, {3, 2}, {0, -7}, {34, 35}, {INT32_MIN, INT32_MIN}, {INT32_MAX, 28},
  };
  std::vector<FallingBullet> before(FallingRecords, FallingRecords + FallingRecordCount);
  for (const auto& [record, base] : bad) ArmStage1Group01(record, base);
  EXPECT_EQ(std::memcmp(before.data(), FallingRecords, sizeof FallingRecords), 0);
  ArmStage1Group01(9, 7);
  const FallingBullet* records = FallingPool(PoolStage1Group01);
  EXPECT_EQ(records[9].active, 1);
  EXPECT_EQ(records[9].x, Stage1Boss.x + 200);
  for (int32_t r = 7; r < 14; r++) EXPECT_NE(records[r].y, ParkY);
  EXPECT_EQ(ActiveCount(PoolStage1Group01), 1);
}

// The whole pool drifts once per frame, idle records too, before anything
// falls: a record is hit-tested at its full drift.
TEST_F(GroupSchedule, DriftOncePerFrameBeforeTheFall) {
  const float drift[] = {-210, -140, -70, 0, 70, 140, 210};
  FallingBullet* records = FallingPool(PoolStage1Group01);
  for (int32_t r = 0; r < 35; r++) records[r].x = 1000.0f;
  ShipAlive = 1;
  Ship.x = FieldShift + 250;
  Ship.y = 300;
  records[7].active = 1;
  records[7].x = Ship.x - 10 + 210 * 0.25f;  // on the box's left border once drifted
  records[7].y = Ship.y - 200 * 0.25f;
  FrameDelta = 0.25f;
  MoveStage1Group01();
  FrameDelta = 0.0f;
  EXPECT_EQ(ShipAlive, 0);
  EXPECT_EQ(records[7].x, Ship.x - 10);
  for (int32_t r = 0; r < 35; r++) {
    if (r == 7) continue;
    EXPECT_EQ(records[r].x, 1000.0f + drift[r % 7] * 0.25f) << r;
    EXPECT_EQ(records[r].y, ParkY) << r;
  }
}

class GroupPictures : public game_test::GameTest {};

// 24 colours far enough apart to survive 16-bit surfaces.
uint32_t CellColor(int32_t cell) {
  return (0x10u + 0x20u * static_cast<uint32_t>(cell % 8)) << 16 |
         (0x10u + 0x20u * static_cast<uint32_t>(cell / 8)) << 8 | 0x40u;
}

// Each picture's cell c in its own colour, so a screen pixel names the cell drawn.
void WriteSheet(const std::string& dir, const char* file, SpriteHandle slot, int cell, int cells, int h) {
  game_test::WriteBmp(dir + file, cell * cells, h, [cell](int x, int) { return CellColor(x / cell); });
  ASSERT_EQ(zoDraw::SwapObject(file, slot, 0), 1);
}

void WriteGroupSheets(const std::string& dir) {
  WriteSheet(dir, "IMAGE/VAL404.BMP", SprVal404, 40, 7, 40);
  WriteSheet(dir, "IMAGE/VAL405.BMP", SprVal405, 40, 5, 40);
  WriteSheet(dir, "IMAGE/VAL402.BMP", SprVal402, 40, 5, 40);
  WriteSheet(dir, "IMAGE/VALL20.BMP", SprVall20, 20, 1, 20);
  WriteSheet(dir, "IMAGE/VAL20241.BMP", SprVal20241, 20, 24, 20);
}

TEST_F(GroupPictures, EachRectangleRule) {
  WriteGroupSheets(Dir);
  struct Case {
    int32_t pool;
    int32_t record;
    int32_t frame;      // the record's frame before the draw
    int32_t cell;       // the cell that shows
    int32_t frameAfter;
  };
  const Case cases[] = {
      {PoolStage1Group01, 0, 4, 0, 4},    // by place in group
      {PoolStage1Group01, 12, 4, 5, 4},
      {PoolStage1Group02, 6, 0, 2, 0},    // even: the left-veering cell
      {PoolStage1Group02, 7, 0, 4, 0},    // odd: the right-veering cell
      {PoolStage2Group03, 5, 9, 3, 9},    // fixed
      {PoolStage1Group05, 1, 9, 0, 9},
      {PoolStage2Group06, 44, 9, 4, 9},
      {PoolStage2Group08, 3, 5, 5, 6},    // animated
      {PoolStage2Group09, 3, 23, 23, 0},  // wraps
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(PoolTable[c.pool].name) + " record " + std::to_string(c.record));
    ResetEnemyTables();
    FallingBullet& rec = FallingPool(c.pool)[c.record];
    rec.frame = c.frame;
    rec.x = static_cast<float>(Layout.FieldLeft) + 100.7f;  // truncated to +100
    rec.y = 200.9f;
    zoDraw::ClearBackBuffer();
    EntryOf(c.pool).draw();
    EXPECT_TRUE(game_test::Near(game_test::PixelAt(Layout.FieldLeft + 100, 200), CellColor(c.cell)))
        << std::hex << game_test::PixelAt(Layout.FieldLeft + 100, 200);
    EXPECT_EQ(game_test::PixelAt(Layout.FieldLeft + 99, 200), 0u);
    EXPECT_EQ(rec.frame, c.frameAfter);
  }
}

// Parked records are drawn where they lie, so nothing shows; an animated one
// still advances its frame, whatever the frame time.
TEST_F(GroupPictures, ParkedRecordsShowNothingButAnimate) {
  WriteGroupSheets(Dir);
  ResetEnemyTables();
  FallingBullet* records = FallingPool(PoolStage2Group01);
  std::vector<int32_t> frames;
  for (int32_t r = 0; r < 50; r++) frames.push_back(records[r].frame);
  const int32_t stillFrame = FallingPool(PoolStage1Group04)[3].frame;
  zoDraw::ClearBackBuffer();
  for (const GroupEntry& e : Entries) e.draw();
  const uint32_t* pixels = zoDraw::BackBufferPixels();
  for (int32_t i = 0; i < zoDraw::ScreenWidth * zoDraw::ScreenHeight; i++) ASSERT_EQ(pixels[i] & 0xFFFFFF, 0u);
  for (int32_t r = 0; r < 50; r++) EXPECT_EQ(records[r].frame, (frames[r] + 1) % 24);
  EXPECT_EQ(FallingPool(PoolStage1Group04)[3].frame, stillFrame);
  // Far beyond any screen, a record is still drawn without harm.
  records[0].x = 3.0e9f;
  records[1].x = -3.0e9f;
  DrawStage2Group01();
}

}  // namespace
