// The two stages' timetables written out once more, independently of the
// game's data, and held against what the stage steps do: every attack window
// of both bosses at its edges, every unit spawn row and power-up window at its
// edges, each boss's phase, band, cycle, time-out and clock rate, which unit
// slots fly with which pattern and picture, and which fire in which style.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/zoDraw.h"
#include "game/game_state.h"
#include "game/resets.h"
#include "game/shell.h"
#include "game/stage_script.h"
#include "game/units.h"
#include "layout/layout.h"
#include "patterns/curls.h"
#include "patterns/fans.h"
#include "patterns/groups.h"
#include "patterns/pellets.h"
#include "patterns/pool_table.h"
#include "patterns/spreads.h"
#include "patterns/sweeps.h"
#include "patterns/unit_bullets.h"
#include "tests/game_fixture.h"
#include "tests/picture_probe.h"
#include "world/tables_bosses.h"
#include "world/tables_powerup.h"
#include "world/tables_ship.h"
#include "world/tables_units.h"

namespace {

// The nearest float above or below v. A bound is therefore probed with the closest representable
// value on each side, and nothing can lie between the probe and the edge.
float Above(float v) { return std::nextafter(v, std::numeric_limits<float>::infinity()); }
float Below(float v) { return std::nextafter(v, -std::numeric_limits<float>::infinity()); }

// Nine significant digits tell any two floats apart, so the string comparisons catch a difference
// even in the last bit.
std::string Num(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
  return text;
}

class Timetables : public game_test::NewGameTest {
 protected:
  // Every test here gets a 0.05 s frame. Tests that need another step set it themselves, and the
  // boss test puts 0.05 back afterwards.
  void SetUp() override {
    NewGameTest::SetUp();
    FrameDelta = 0.05f;
  }
};

// ---- Boss attack windows ------------------------------------------------------

struct Call {
  const char* name;
  void (*run)();
};
// #fn turns the function's name into the string, so each entry carries its own label.
#define CALL(fn) Call{#fn, fn}

// Open while lo <= c <= hi; its calls are made in this order.
struct AttackRow {
  int32_t lo, hi;
  std::vector<Call> calls;
};

// The call list of stage 1's windows 6, 11, 18 and 21, in this order.
const std::vector<Call> Stage1SixFans = {CALL(SpawnStage1Fan03), CALL(SpawnStage1Fan04),
                                         CALL(SpawnStage1Fan05), CALL(SpawnStage1Fan06),
                                         CALL(SpawnStage1Fan07), CALL(SpawnStage1Fan08)};

// Row k stands for the script's window k + 1, so the order of the rows is part of what is checked.
// Windows overlap and share bounds, which is why four of them run in the same frame at c = 200.
const std::vector<AttackRow> Stage1AttackRows = {
    {1, 200, {CALL(FireStage1Spread04)}},
    {600, 900, {CALL(FireStage1Spread04)}},
    {1400, 1900, {CALL(FireStage1Spread04)}},
    {2300, 2800, {CALL(SpawnStage1Fan02), CALL(SpawnStage1Fan10)}},
    {3300, 3600, {CALL(SpawnStage1Fan02), CALL(SpawnStage1Fan10)}},
    {3600, 4250, Stage1SixFans},
    {1, 3000, {CALL(FireStage1Sweep03), CALL(FireStage1Sweep04)}},
    {1400, 4300, {CALL(FireStage1Sweep01), CALL(FireStage1Sweep02)}},
    {2000, 4300, {CALL(FireStage1Sweep05), CALL(FireStage1Sweep06)}},
    {100, 170, {CALL(SpawnStage1Fan02), CALL(SpawnStage1Fan10)}},
    {170, 200, Stage1SixFans},
    {200, 300, {CALL(FireStage1Spread03)}},
    {250, 460, {CALL(FireStage1Spread01)}},
    {400, 580, {CALL(FireStage1Spread02)}},
    {500, 600, {CALL(FireStage1Group03), CALL(FireStage1Group02)}},
    {600, 800, {CALL(FireStage1Group04), CALL(FireStage1Group05)}},
    {600, 720, {CALL(SpawnStage1Fan02), CALL(SpawnStage1Fan10)}},
    {720, 760, Stage1SixFans},
    {800, 900,
     {CALL(FireStage1Group06), CALL(FireStage1Group07), CALL(FireStage1Group03), CALL(FireStage1Group02)}},
    {900, 1100, {CALL(FireStage1Group01)}},
    {1100, 1400, Stage1SixFans},
};

// Fans 04 through 12 come before 01 through 03, and the row test holds the script to this order.
const std::vector<Call> Stage2TwelveFans = {
    CALL(SpawnStage2Fan04), CALL(SpawnStage2Fan05), CALL(SpawnStage2Fan06), CALL(SpawnStage2Fan07),
    CALL(SpawnStage2Fan08), CALL(SpawnStage2Fan09), CALL(SpawnStage2Fan10), CALL(SpawnStage2Fan11),
    CALL(SpawnStage2Fan12), CALL(SpawnStage2Fan01), CALL(SpawnStage2Fan02), CALL(SpawnStage2Fan03)};

// Called by stage 2's windows 1 (200..250) and 2 (250..400), so at c = 250 each of these four
// schedules steps twice.
const std::vector<Call> Stage2FourGroups = {CALL(FireStage2Group06), CALL(FireStage2Group07),
                                            CALL(FireStage2Group04), CALL(FireStage2Group05)};

// Window 19 (1..30) is last in the table although its range is the earliest. Reordering the rows
// by range would therefore fail the row test.
const std::vector<AttackRow> Stage2AttackRows = {
    {200, 250, Stage2FourGroups},
    {250, 400, Stage2FourGroups},
    {300, 500, {CALL(SpawnStage2Curl01), CALL(SpawnStage2Curl02)}},
    {350, 380, Stage2TwelveFans},
    {400, 500, {CALL(FireStage2Ring01), CALL(FireStage2Ring02)}},
    {450, 500, {CALL(FireStage2Group01)}},
    {500, 700, {CALL(FireStage2Group04), CALL(FireStage2Group05)}},
    {480, 580, {CALL(FireStage2Group03), CALL(FireStage2Group02)}},
    {580, 700, {CALL(FireStage2Group08), CALL(FireStage2Group09)}},
    {800, 900, Stage2TwelveFans},
    {700, 900, {CALL(SpawnStage2Curl01), CALL(SpawnStage2Curl02)}},
    {700, 1000, {CALL(FireStage2Group04), CALL(FireStage2Group05)}},
    {750, 1100, {CALL(FireStage2Group06), CALL(FireStage2Group07)}},
    {1050, 1300, {CALL(FireStage2Group08), CALL(FireStage2Group09)}},
    {1320, 1500, {CALL(FireStage2Spread04), CALL(FireStage2Spread05)}},
    {1520, 1800, {CALL(FireStage2Spread06), CALL(FireStage2Spread07)}},
    {1820, 2000, {CALL(FireStage2Spread01)}},
    {2020, 2300, {CALL(FireStage2Spread02), CALL(FireStage2Spread03)}},
    {1,
     30,
     {CALL(SpawnStage2Pellet01), CALL(SpawnStage2Pellet02), CALL(SpawnStage2Pellet03),
      CALL(SpawnStage2Pellet04), CALL(SpawnStage2Pellet05), CALL(SpawnStage2Pellet06),
      CALL(SpawnStage2Pellet07), CALL(SpawnStage2Pellet08), CALL(SpawnStage2Pellet09)}},
};

// What the calls of a frame left in a pool: the steps its fire schedule took,
// or whether its spawner armed it.
int32_t CallsSeen(int32_t pool) {
  const PoolInfo& info = PoolTable[pool];
  switch (info.kind) {
    case KindGroup:
      return FallingPool(pool)[0].timer;
    case KindSpread:
    case KindRing:
      return AnglePool(pool)[0].timer;
    case KindSweep:
      // The sweep's counter is found through its row in SweepRows.
      return SweepStepCounters[FindPoolRow(SweepRows, pool)->counter];
    default:
      break;
  }
  // The OR of the active flags is nonzero when any record of the pool is active, however many
  // spawns armed it.
  int32_t armed = 0;
  for (int32_t i = 0; i < info.count; i++) {
    if (info.kind == KindFan) armed |= AnglePool(pool)[i].active;
    if (info.kind == KindCurl) armed |= CurlPool(pool)[i].active;
    if (info.kind == KindPellet) armed |= FallingPool(pool)[i].active;
  }
  return armed;
}

// Lists each pool in [first, end) with a nonzero trace, as its name followed by "x" and the count,
// in pool order. The empty string means nothing in the range was touched.
std::string PoolsTouched(int32_t first, int32_t end) {
  std::string out;
  for (int32_t pool = first; pool < end; pool++) {
    const int32_t n = CallsSeen(pool);
    if (n != 0) out += std::string(out.empty() ? "" : " ") + PoolTable[pool].name + "x" + std::to_string(n);
  }
  return out;
}

struct AttackStage {
  const char* name;
  const StageScript* script;
  const std::vector<AttackRow>* rows;
  int32_t firstPool, endPool;    // the stage's own pools
  int32_t otherFirst, otherEnd;  // the other stage's
};

// Each stage also names the other stage's pool range, so a window that reaches into the wrong
// stage's pools fails.
const AttackStage AttackStages[] = {
    {"stage 1", &Stage1Script, &Stage1AttackRows, Stage1PoolFirst, Stage1PoolEnd, Stage2PoolFirst, Stage2PoolEnd},
    {"stage 2", &Stage2Script, &Stage2AttackRows, Stage2PoolFirst, Stage2PoolEnd, Stage1PoolFirst, Stage1PoolEnd},
};

// Calls to different pools leave no trace of their order in the pools, so the
// rows themselves are held against the written-out table.
TEST_F(Timetables, EveryAttackRowHasItsBoundsAndItsCallsInOrder) {
  for (const AttackStage& stage : AttackStages) {
    SCOPED_TRACE(stage.name);
    const std::vector<AttackRow>& rows = *stage.rows;
    // The script's window count must equal the table's row count before any window is indexed.
    ASSERT_EQ(stage.script->attackCount, static_cast<int32_t>(rows.size()));
    for (size_t w = 0; w < rows.size(); w++) {
      SCOPED_TRACE("window " + std::to_string(w + 1));
      const AttackWindow& window = stage.script->attacks[w];
      EXPECT_EQ(window.from, rows[w].lo);
      EXPECT_EQ(window.to, rows[w].hi);
      // Each window holds AttackCallMax entries, and those past the listed calls have to be null.
      for (int32_t k = 0; k < AttackCallMax; k++) {
        const bool listed = k < static_cast<int32_t>(rows[w].calls.size());
        EXPECT_EQ(window.calls[k], listed ? rows[w].calls[k].run : nullptr)
            << "call " << k + 1 << ": " << (listed ? rows[w].calls[k].name : "none");
      }
    }
  }
}

// At lo - 1, lo, hi and hi + 1 of every row, the stage's windows step and arm
// exactly the pools the written-out table calls at that counter value, as
// often as it calls them.
TEST_F(Timetables, AttackWindowsAtEveryRowsEdgesArmWhatTheTableCalls) {
  for (const AttackStage& stage : AttackStages) {
    SCOPED_TRACE(stage.name);
    // The probes go into a set, so edges shared by several rows are run once, in ascending order.
    std::set<int32_t> probes;
    // Because bounds are inclusive, lo and hi lie inside the row and lo - 1 and hi + 1 lie outside
    // it, though another row may still be open there.
    for (const AttackRow& row : *stage.rows) probes.insert({row.lo - 1, row.lo, row.hi, row.hi + 1});
    for (int32_t c : probes) {
      SCOPED_TRACE("c = " + std::to_string(c));
      // Expected side: starting from freshly reset pools, the table's calls are run directly in
      // row order and their traces recorded.
      ResetEnemyTables();
      for (const AttackRow& row : *stage.rows) {
        if (row.lo <= c && c <= row.hi) {
          for (const Call& call : row.calls) call.run();
        }
      }
      const std::string expected = PoolsTouched(stage.firstPool, stage.endPool);

      // Same reset, then the script's own window step at the same counter value.
      ResetEnemyTables();
      RunAttackWindows(*stage.script, c);
      EXPECT_EQ(PoolsTouched(stage.firstPool, stage.endPool), expected);
      EXPECT_EQ(PoolsTouched(stage.otherFirst, stage.otherEnd), "");
    }
  }
  // The probe tells a schedule called twice from one called once.
  ResetEnemyTables();
  RunAttackWindows(Stage2Script, 250);
  EXPECT_EQ(CallsSeen(PoolStage2Group04), 2);
  EXPECT_EQ(CallsSeen(PoolStage2Group06), 2);
}

// ---- Unit spawns --------------------------------------------------------------

// Open while lo < StageClock < hi; the unit enters at y = -height and its
// bullet and volley are armed where the table says so.
struct SpawnRow {
  int32_t slot;
  float lo, hi;
  float height;
  bool bullet, volley;
};

// Slots 9 and 10 each have two rows, 120..700 and a later one, so a slot can be spawned again
// later in the stage.
const std::vector<SpawnRow> Stage1SpawnRows = {
    {9, 120, 700, 80, false, false},   {10, 120, 700, 80, false, false},
    {0, 250, 500, 80, true, false},    {1, 300, 600, 80, true, true},
    {2, 350, 600, 80, true, true},     {3, 600, 900, 80, true, true},
    {4, 700, 900, 80, true, true},     {5, 800, 1200, 80, true, false},
    {6, 900, 1250, 80, true, false},   {7, 1050, 1200, 80, true, true},
    {8, 1050, 1200, 80, true, true},   {9, 1200, 1300, 80, false, false},
    {10, 1300, 1400, 80, false, false}, {11, 1300, 1450, 80, false, false},
    {12, 1300, 1450, 80, false, false}, {13, 1350, 1500, 80, false, false},
    {14, 1350, 1500, 80, false, false},
};

// The tall units in slots 15 to 20 enter from 300 or 440 above the top and carry volleys but no
// single bullet. Their rows sit among the others in clock order.
const std::vector<SpawnRow> Stage2SpawnRows = {
    {5, 80, 150, 80, true, false},     {6, 90, 160, 80, true, false},
    {7, 100, 180, 80, true, true},     {8, 105, 180, 80, true, true},
    {9, 120, 200, 80, false, false},   {10, 130, 200, 80, false, false},
    {15, 180, 250, 300, false, true},  {16, 180, 250, 300, false, true},
    {17, 240, 300, 300, false, true},  {18, 240, 300, 300, false, true},
    {19, 280, 350, 440, false, true},  {20, 340, 400, 440, false, true},
    {0, 300, 400, 80, true, false},    {1, 300, 400, 80, true, false},
};

// Everything a spawn writes, slot by slot: the unit, its bullet, its volley.
std::string UnitSlots() {
  std::string out;
  for (int32_t slot = 0; slot < FormationUnitCount; slot++) {
    const FormationUnitRecord& u = FormationUnit[slot];
    const AngleBullet& b = AnglePool(PoolUnitBullet)[slot];
    out += std::to_string(slot) + ": unit " + std::to_string(u.active) + " " + Num(u.x) + "," + Num(u.y) + " v " +
           Num(u.vx) + "," + Num(u.vy) + " type " + std::to_string(u.explosionType) + "; bullet " +
           std::to_string(b.active) + " " + Num(b.x) + "," + Num(b.y) + " " + Num(b.angle) + " " + Num(b.speed) +
           "; volley";
    for (int32_t k = 0; k < 5; k++) {
      const AngleBullet& v = AnglePool(PoolUnitVolley)[slot * 5 + k];
      out += " " + std::to_string(v.active) + " " + Num(v.x) + "," + Num(v.y) + " " + Num(v.angle);
    }
    out += "\n";
  }
  return out;
}

struct SpawnStage {
  const char* name;
  const StageScript* script;
  const std::vector<SpawnRow>* rows;
};

// Just inside and just outside both bounds of every row, the stage's spawn
// step does what the written-out rows do when called in their order: the
// same units from the same heights, the same bullets and volleys, and the
// random draws in the same order (rows swapped give units each other's places).
TEST_F(Timetables, UnitSpawnRowsAtTheirEdgesDoWhatTheTableSays) {
  const SpawnStage stages[] = {{"stage 1", &Stage1Script, &Stage1SpawnRows},
                               {"stage 2", &Stage2Script, &Stage2SpawnRows}};
  for (const SpawnStage& stage : stages) {
    SCOPED_TRACE(stage.name);
    // The row count must match before the rows are compared.
    ASSERT_EQ(stage.script->spawnCount, static_cast<int32_t>(stage.rows->size()));
    std::set<float> probes;
    // Because the bounds are strict, lo and hi lie outside a row, and Above(lo) and Below(hi) are
    // the first and last clocks inside it.
    for (const SpawnRow& row : *stage.rows) probes.insert({row.lo, Above(row.lo), Below(row.hi), row.hi});
    for (float clock : probes) {
      SCOPED_TRACE("StageClock " + Num(clock));
      ResetPlayerTables();
      StageClock = clock;
      std::set<int32_t> open;
      for (const SpawnRow& row : *stage.rows) {
        // The same strict test as the script's rows. One clock can open several rows: slots 9 and
        // 10 are both open anywhere between 120 and 700.
        if (!(row.lo < clock && clock < row.hi)) continue;
        open.insert(row.slot);
        // Called in row order, so the draws on the expected side happen in the same order as the
        // spawn step's.
        SpawnFormationUnit(row.slot, 0, static_cast<int32_t>(row.height));
        if (row.bullet) SpawnUnitBullet(row.slot);
        if (row.volley) SpawnUnitVolley(row.slot);
      }
      const std::string expected = UnitSlots();

      ResetPlayerTables();
      StageClock = clock;
      RunUnitSpawns(*stage.script);
      EXPECT_EQ(UnitSlots(), expected);
      // The active flags are also checked against the set of open slots. A probe where both sides
      // fail to spawn a slot that should be live still fails here.
      for (int32_t slot = 0; slot < FormationUnitCount; slot++) {
        EXPECT_EQ(FormationUnit[slot].active, open.count(slot) ? 1 : 0) << "slot " << slot;
      }
    }
  }
}

// ---- Power-up windows ---------------------------------------------------------

struct PowerUpStage {
  const char* name;
  const StageScript* script;
  std::vector<std::pair<float, float>> windows;  // open while lo <= StageClock <= hi
};

TEST_F(Timetables, PowerUpWindowsAtTheirEdges) {
  const PowerUpStage stages[] = {
      {"stage 1", &Stage1Script, {{500, 550}, {800, 850}, {950, 1000}}},
      {"stage 2", &Stage2Script, {{300, 350}, {500, 550}, {800, 850}, {1000, 1050}}},
  };
  // Zero frame time, so nothing moves by time in the probed frame.
  FrameDelta = 0.0f;
  for (const PowerUpStage& stage : stages) {
    SCOPED_TRACE(stage.name);
    EXPECT_EQ(stage.script->powerUpCount, static_cast<int32_t>(stage.windows.size()));
    for (const auto& window : stage.windows) {
      // Below(lo) and Above(hi) lie outside the window, lo and hi inside it. open is worked out
      // over all windows, since a probe outside one window could fall inside another.
      for (float clock : {Below(window.first), window.first, window.second, Above(window.second)}) {
        SCOPED_TRACE("StageClock " + Num(clock));
        bool open = false;
        for (const auto& w : stage.windows) open = open || (w.first <= clock && clock <= w.second);
        ResetPlayerTables();
        StageClock = clock;
        RunPowerUp(*stage.script);
        EXPECT_EQ(PowerUpItem.active, open ? 1 : 0);
      }
    }
  }
}

// ---- Each boss's settings -------------------------------------------------------

struct BossRules {
  const char* name;
  const StageScript* script;
  BossRecord* boss;
  float clockRate;
  float phaseFrom, phaseTo;  // open while phaseFrom < StageClock < phaseTo
  float bandTop;             // attacks while 0 < energy < bandTop
  float startEnergy;
  int32_t cycle;             // c runs 1 .. cycle
  float timeoutFrom;
};

// The band tops sit just under the starting energies (1010 under 1020, 980 under 1000), so a boss
// attacks only after it has been hit. Stage 2's phase opens much earlier, after 350 rather than
// 1460.
const BossRules Bosses[] = {
    {"stage 1", &Stage1Script, &Stage1Boss, 20.0f, 1460.0f, 10100.0f, 1010.0f, 1020.0f, 4300, 10000.0f},
    {"stage 2", &Stage2Script, &Stage2Boss, 18.0f, 350.0f, 11100.0f, 980.0f, 1000.0f, 2300, 11000.0f},
};

TEST_F(Timetables, EachBossHasItsOwnPhaseBandCycleTimeOutAndClockRate) {
  struct Case {
    const char* what;
    float clock;
    float energy;
    int32_t counterBefore;
    bool phaseOpen;
    int32_t counterAfter;
    bool timedOut;
  };
  for (const BossRules& r : Bosses) {
    SCOPED_TRACE(r.name);
    // The first clock inside the phase. Below(r.bandTop) is likewise the highest energy inside the
    // band.
    const float inside = Above(r.phaseFrom);
    const float underTop = Below(r.bandTop);
    // The cases include an energy just above 0, which still attacks. They also include a counter
    // at cycle - 1, which reaches the cycle, runs its windows and resets to 0 in the same frame.
    const Case cases[] = {
        {"phase not yet open", r.phaseFrom, underTop, 0, false, 0, false},
        {"phase open, boss untouched", inside, r.startEnergy, 0, true, 0, false},
        {"the band's top is outside it", inside, r.bandTop, 0, true, 0, false},
        {"just inside the band", inside, underTop, 0, true, 1, false},
        {"a destroyed boss does not attack", inside, 0.0f, 7, true, 7, false},
        {"just above 0 attacks", inside, Above(0.0f), 7, true, 8, false},
        {"the cycle's last value but one", inside, 500.0f, r.cycle - 2, true, r.cycle - 1, false},
        {"the cycle's last value, then 0", inside, 500.0f, r.cycle - 1, true, 0, false},
        {"just before the time-out", Below(r.timeoutFrom), 500.0f, 0, true, 1, false},
        {"the time-out", r.timeoutFrom, 500.0f, 0, true, 1, true},
        {"the last clock of the phase", Below(r.phaseTo), 500.0f, 0, true, 1, true},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      // Each case starts from reset enemy tables, then sets the clock, energy and counter by hand.
      ResetEnemyTables();
      StageClock = c.clock;
      r.boss->energy = c.energy;
      r.boss->AttackCounter = c.counterBefore;
      RunBossPhase(*r.script);
      // A positive scriptClock is taken as the sign that the phase ran and moved the boss in this
      // frame.
      EXPECT_EQ(r.boss->scriptClock > 0.0f, c.phaseOpen);
      EXPECT_EQ(r.boss->AttackCounter, c.counterAfter);
      EXPECT_EQ(r.boss->energy, c.timedOut ? 0.0f : c.energy);
      // The time-out runs the defeat at once; an untouched boss's drawer does not.
      EXPECT_EQ(r.boss->defeatClock > 0.0f, c.timedOut || (c.phaseOpen && c.energy <= 0.0f));
    }

    // Counter values seen by the windows: ... cycle, 1, 2.
    ResetEnemyTables();
    StageClock = inside;
    r.boss->energy = 500.0f;
    // Starting from cycle - 1, the first frame reaches the cycle and resets, so the counters read
    // after the three frames are 0, 1 and 2.
    r.boss->AttackCounter = r.cycle - 1;
    std::vector<int32_t> after;
    for (int32_t frame = 0; frame < 3; frame++) {
      RunBossPhase(*r.script);
      after.push_back(r.boss->AttackCounter);
    }
    EXPECT_EQ(after, (std::vector<int32_t>{0, 1, 2}));

    // One half-second step adds half the rate: 100 + 0.5 × 20 = 110 in stage 1 and 100 + 0.5 × 18
    // = 109 in stage 2. FrameDelta then goes back to the fixture's 0.05.
    StageClock = 100.0f;
    FrameDelta = 0.5f;
    AdvanceStageClock(*r.script);
    EXPECT_EQ(StageClock, 100.0f + 0.5f * r.clockRate);
    FrameDelta = 0.05f;
  }
}

// ---- Units moved and drawn ------------------------------------------------------

// Moved with its pattern and margins, then drawn as its kind; its item too.
struct UnitRow {
  // pattern and both margins go to MoveFormationUnit, and kind goes to DrawFormationUnit.
  int32_t slot, pattern, marginX, marginY, kind;
};

struct UnitStage {
  const char* name;
  const StageScript* script;
  std::vector<UnitRow> rows;
};

// Stage 1 lists slots 0 to 14, and stage 2 lists slots 0 to 10 and 15 to 20. Only stage 2's tall
// units use the wide margins of 240 by 450 or 660, and the kinds 7, 9 and 10.
const UnitStage UnitStages[] = {
    {"stage 1",
     &Stage1Script,
     {{0, 1, 80, 80, 1},
      {1, 2, 80, 80, 1},
      {2, 2, 80, 80, 1},
      {3, 3, 80, 80, 2},
      {4, 4, 80, 80, 2},
      {5, 5, 80, 80, 0},
      {6, 6, 80, 80, 0},
      {7, 7, 80, 80, 0},
      {8, 8, 80, 80, 0},
      {9, 9, 80, 80, 5},
      {10, 10, 80, 80, 6},
      {11, 5, 80, 80, 0},
      {12, 6, 80, 80, 0},
      {13, 7, 80, 80, 4},
      {14, 8, 80, 80, 4}}},
    {"stage 2",
     &Stage2Script,
     {{0, 1, 80, 80, 4},
      {1, 2, 80, 80, 4},
      {2, 2, 80, 80, 4},
      {3, 3, 80, 80, 2},
      {4, 4, 80, 80, 2},
      {5, 5, 80, 80, 0},
      {6, 6, 80, 80, 0},
      {7, 7, 80, 80, 0},
      {8, 8, 80, 80, 0},
      {9, 9, 80, 80, 5},
      {10, 10, 80, 80, 6},
      {15, 0, 240, 450, 7},
      {16, 0, 240, 450, 7},
      {17, 3, 240, 450, 9},
      {18, 4, 240, 450, 9},
      {19, 0, 240, 660, 10},
      {20, 0, 240, 660, 10}}},
};

// Every unit and item in flight from one place, or spread out from it.
void PlaceUnits(float x, float y, bool spread) {
  // Resets each record and puts every slot in flight, either at the given place or spread 7 px
  // right and 5 px down per slot, so overlapping pictures show which was drawn last. Each unit's
  // item starts where its unit is.
  for (int32_t slot = 0; slot < FormationUnitCount; slot++) {
    FormationUnitRecord& u = FormationUnit[slot];
    u = FormationUnitRecord{};
    u.x = spread ? x + static_cast<float>(7 * slot) : x;
    u.y = spread ? y + static_cast<float>(5 * slot) : y;
    u.vx = 30.0f;
    u.vy = 90.0f;
    u.phase = 15.0f;
    u.angle = 0.5f;
    u.circlingSpeed = 170.0f;
    // Slots get different frame values from 0 to 19, wrapping back to 0 at slot 20.
    u.thrusterFrame = slot % 20;
    u.active = 1;
    UnitItem[slot] = UnitItemRecord{u.x, u.y, 100.0f, 1, 0, 0, 0};
  }
}

// Lists every slot, not only the stage's, so a step that touches an unlisted slot shows up in the
// string.
std::string UnitsAndItems() {
  std::string out;
  for (int32_t slot = 0; slot < FormationUnitCount; slot++) {
    const FormationUnitRecord& u = FormationUnit[slot];
    const UnitItemRecord& item = UnitItem[slot];
    out += std::to_string(slot) + ": " + std::to_string(u.active) + " " + Num(u.x) + "," + Num(u.y) + " v " +
           Num(u.vx) + "," + Num(u.vy) + " phase " + Num(u.phase) + " angle " + Num(u.angle) + " thruster " +
           std::to_string(u.thrusterFrame) + "; item " + std::to_string(item.falling) + " " + Num(item.x) + "," +
           Num(item.y) + "\n";
  }
  return out;
}

// Copies the whole back buffer, so two runs can be compared pixel for pixel.
std::vector<uint32_t> Screen() {
  const uint32_t* pixels = zoDraw::BackBufferPixels();
  return std::vector<uint32_t>(pixels, pixels + zoDraw::ScreenWidth * zoDraw::ScreenHeight);
}

// The stage's unit steps do what the written-out rows do in their order: the
// same slots, patterns, margins and pictures, and no other slot.
TEST_F(Timetables, UnitsOfEachStageMoveAndDrawAsTheTableSays) {
  // Ten unit pictures, each one flat colour of its own, so the screen shows which picture was
  // drawn where.
  const SpriteHandle* const units[] = {&SprSzak1, &SprSzak2, &SprSzak3, &SprSzak4, &SprSzak5,
                                       &SprSzak6, &SprSzak7, &SprSzak8, &SprSzak9, &SprSzak10};
  const char* const files[] = {"IMAGE/ZAKU/SZAK1.BMP", "IMAGE/ZAKU/SZAK2.BMP", "IMAGE/ZAKU/SZAK3.BMP",
                               "IMAGE/ZAKU/SZAK4.BMP", "IMAGE/ZAKU/SZAK5.BMP", "IMAGE/ZAKU/SZAK6.BMP",
                               "IMAGE/ZAKU/SZAK7.BMP", "IMAGE/ZAKU/SZAK8.BMP", "IMAGE/ZAKU/SZAK9.BMP",
                               "IMAGE/ZAKU/SZAK10.BMP"};
  const int sizes[][2] = {{60, 60}, {70, 80}, {80, 80}, {80, 80}, {80, 80},
                          {80, 80}, {240, 300}, {240, 300}, {240, 300}, {240, 440}};
  for (int k = 0; k < 10; k++) {
    const uint32_t color = picture_probe::CellColor(k, picture_probe::FamilyC);
    picture_probe::PaintSheet(Dir, files[k], *units[k], sizes[k][0], sizes[k][1], 1, [&](int) { return color; });
  }
  // Both 20-cell sheets give every cell a distinct colour, so the cell that was drawn shows on the
  // screen as well.
  picture_probe::PaintSheet(Dir, "IMAGE/ZFIRE1.BMP", SprZfire1, 20, 70, 20,
                            [](int f) { return picture_probe::CellColor(f, picture_probe::FamilyA); });
  picture_probe::PaintSheet(Dir, "IMAGE/ZFIRE2.BMP", SprZfire2, 20, 70, 20,
                            [](int f) { return picture_probe::CellColor(f, picture_probe::FamilyB); });

  // Spread out on the screen, where the patterns and pictures differ; then off
  // each edge between the margins the tables use (80, 240, 450, 660), where
  // one margin keeps a unit and another parks it.
  const float left = static_cast<float>(Layout.FieldLeft);
  // Places below the screen are measured from this height.
  const float height = static_cast<float>(Layout.ScreenHeight);
  const struct {
    const char* what;
    float x, y;
    bool spread;
  } places[] = {
      {"on screen", left + 40.0f, 120.0f, true},
      {"90 above", left + 40.0f, -90.0f, false},
      {"300 above", left + 40.0f, -300.0f, false},
      {"500 above", left + 40.0f, -500.0f, false},
      {"700 above", left + 40.0f, -700.0f, false},
      {"90 left", -90.0f, 120.0f, false},
      {"250 left", -250.0f, 120.0f, false},
      {"90 below", left + 40.0f, height + 90.0f, false},
      {"500 below", left + 40.0f, height + 500.0f, false},
  };
  FrameDelta = 0.01f;  // no pattern moves a unit more than 4 px
  for (const UnitStage& stage : UnitStages) {
    SCOPED_TRACE(stage.name);
    ASSERT_EQ(stage.script->unitCount, static_cast<int32_t>(stage.rows.size()));
    for (const auto& place : places) {
      SCOPED_TRACE(place.what);
      PlaceUnits(place.x, place.y, place.spread);
      zoDraw::ClearBackBuffer();
      // Expected side: each row is moved and then drawn in row order, and afterwards each row's
      // item is drawn and then moved. The stage steps have to match both the records and the
      // pixels.
      for (const UnitRow& row : stage.rows) {
        MoveFormationUnit(row.slot, row.pattern, row.marginX, row.marginY);
        DrawFormationUnit(row.slot, row.kind);
      }
      for (const UnitRow& row : stage.rows) {
        DrawUnitItem(row.slot);
        MoveUnitItem(row.slot);
      }
      const std::string expected = UnitsAndItems();
      const std::vector<uint32_t> expectedScreen = Screen();

      // The same placement and a cleared screen, then the stage's own unit and item steps.
      PlaceUnits(place.x, place.y, place.spread);
      zoDraw::ClearBackBuffer();
      RunUnits(*stage.script);
      RunUnitItems(*stage.script);
      EXPECT_EQ(UnitsAndItems(), expected);
      EXPECT_TRUE(Screen() == expectedScreen) << "the units are drawn otherwise";
    }
  }
}

// ---- Unit fire moved and drawn ----------------------------------------------------

struct ShotSlot {
  int32_t slot;
  int32_t style;  // 0 the animated pellet, 1 the round bullet
};

struct ShotStage {
  const char* name;
  const StageScript* script;
  std::vector<ShotSlot> bullets, volleys;
};

// Both stages share the bullet slots. Stage 2 adds round volleys for slots 15 to 18 and pellet
// volleys for slots 19 and 20. Slots 9 to 14 appear in neither list.
const ShotStage ShotStages[] = {
    {"stage 1",
     &Stage1Script,
     {{0, 0}, {1, 1}, {2, 1}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 1}, {8, 1}},
     {{1, 0}, {2, 0}, {3, 1}, {4, 1}, {7, 0}, {8, 0}}},
    {"stage 2",
     &Stage2Script,
     {{0, 0}, {1, 1}, {2, 1}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 1}, {8, 1}},
     {{1, 0}, {2, 0}, {3, 1}, {4, 1}, {7, 0}, {8, 0}, {15, 1}, {16, 1}, {17, 1}, {18, 1}, {19, 0}, {20, 0}}},
};

// Gives -1 for a slot the list does not name, and the test expects that slot's fire to be left
// alone.
int32_t StyleOf(const std::vector<ShotSlot>& list, int32_t slot) {
  for (const ShotSlot& s : list) {
    if (s.slot == slot) return s.style;
  }
  return -1;
}

// Each slot's bullet, then its volley, put in flight alone: the stage moves it
// and draws it in its style when the table lists the slot, and otherwise
// leaves it where it is, unseen.
TEST_F(Timetables, UnitFireOfTheListedSlotsIsMovedAndDrawnInItsStyle) {
  using picture_probe::BoundsOf;
  using picture_probe::Box;
  // A distinct colour for each picture, so BoundsOf finds each one separately.
  const uint32_t pellet = picture_probe::CellColor(3, picture_probe::FamilyA);
  const uint32_t round301 = picture_probe::CellColor(0, picture_probe::FamilyB);
  const uint32_t round302 = picture_probe::CellColor(1, picture_probe::FamilyC);
  picture_probe::PaintSheet(Dir, "IMAGE/VAL16241.BMP", SprVal16241, 16, 16, 24, [&](int) { return pellet; });
  picture_probe::PaintSheet(Dir, "IMAGE/VALL301.BMP", SprVall301, 30, 30, 1, [&](int) { return round301; });
  picture_probe::PaintSheet(Dir, "IMAGE/VALL302.BMP", SprVall302, 30, 30, 1, [&](int) { return round302; });

  const int ix = Layout.FieldLeft + 100, iy = 150;
  const float x0 = static_cast<float>(ix - 20);  // 40 px/s for half a second: 20 px right
  FrameDelta = 0.5f;
  for (const ShotStage& stage : ShotStages) {
    SCOPED_TRACE(stage.name);
    for (const bool volley : {false, true}) {
      // Every slot is tried, including those neither list names, once with a bullet and once with
      // a volley.
      for (int32_t slot = 0; slot < FormationUnitCount; slot++) {
        SCOPED_TRACE(std::string(volley ? "volley of slot " : "bullet of slot ") + std::to_string(slot));
        // Resets the player tables so only this slot's records are in flight.
        ResetPlayerTables();
        // A volley's five records start at slot × 5 in PoolUnitVolley, while a bullet has one
        // record at its slot.
        AngleBullet* records =
            volley ? &AnglePool(PoolUnitVolley)[slot * 5] : &AnglePool(PoolUnitBullet)[slot];
        // All five records are identical, so a drawn volley covers a single box.
        for (int32_t k = 0; k < (volley ? 5 : 1); k++) records[k] = AngleBullet{0, 0, x0, 150.0f, 0.0f, 40.0f, 1};
        zoDraw::ClearBackBuffer();
        // Runs the stage's unit fire step once, on a 0.5 s frame.
        RunUnitShots(*stage.script);

        const int32_t style = StyleOf(volley ? stage.volleys : stage.bullets, slot);
        // A listed slot moves 40 px/s × 0.5 s = 20 px, to ix. An unlisted one stays at x0.
        EXPECT_EQ(records[0].x, style < 0 ? x0 : x0 + 20.0f);
        // Volleys are drawn round with VALL301, single bullets with VALL302.
        const uint32_t round = volley ? round301 : round302;
        // Drawn positions relative to the record at (ix, iy), on both axes: a volley's pellet at
        // +2, a bullet's pellet at +0, and a round shot at -5. Each box is the size of its
        // picture.
        const int pelletOffset = volley ? 2 : 0;
        EXPECT_EQ(BoundsOf(pellet), style == 0 ? Box(ix + pelletOffset, iy + pelletOffset, 16, 16)
                                                : picture_probe::Nowhere);
        EXPECT_EQ(BoundsOf(round), style == 1 ? Box(ix - 5, iy - 5, 30, 30) : picture_probe::Nowhere);
        // An unlisted slot draws nothing anywhere, not just nothing at the expected box.
        if (style < 0) {
          EXPECT_TRUE(picture_probe::BlankScreen());
        }
      }
    }
  }
}

}  // namespace
