// The three resets: start values, the random draws from the fresh seed, what
// each combination leaves alone, and the pool table they walk.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/game_rand.h"
#include "game/game_state.h"
#include "game/resets.h"
#include "layout/layout.h"
#include "patterns/pool_table.h"
#include "platform/headless/headless.h"
#include "tests/game_fixture.h"
#include "world/tables_backdrop.h"
#include "world/tables_bosses.h"
#include "world/tables_debris.h"
#include "world/tables_park.h"
#include "world/tables_powerup.h"
#include "world/tables_ship.h"
#include "world/tables_units.h"
#include "world/tables_weapons.h"

namespace {

// Scribbles over every table so a reset that misses a field shows.
void FillTablesWithJunk() {
  // Every byte becomes 0x5A, so every field holds a nonzero value a reset must overwrite.
  const auto junk = [](void* p, size_t n) { std::memset(p, 0x5A, n); };
  junk(&Ship, sizeof Ship);
  junk(DeathFragment, sizeof DeathFragment);
  junk(MainShots, sizeof MainShots);
  junk(TripleShots, sizeof TripleShots);
  junk(SpreadShots, sizeof SpreadShots);
  junk(Missiles, sizeof Missiles);
  junk(VolleyShot, sizeof VolleyShot);
  junk(LauncherCounters, sizeof LauncherCounters);
  junk(MuzzleFlashFlags, sizeof MuzzleFlashFlags);
  junk(&PowerUpItem, sizeof PowerUpItem);
  junk(BeamSegments, sizeof BeamSegments);
  junk(FormationUnit, sizeof FormationUnit);
  junk(UnitItem, sizeof UnitItem);
  junk(&Stage1Boss, sizeof Stage1Boss);
  junk(&Stage2Boss, sizeof Stage2Boss);
  junk(&Stage1FlyBy, sizeof Stage1FlyBy);
  junk(&Stage2FlyBy, sizeof Stage2FlyBy);
  junk(BossBursts, sizeof BossBursts);
  junk(Stage1SmallBursts, sizeof Stage1SmallBursts);
  junk(Stage2DefeatBursts, sizeof Stage2DefeatBursts);
  junk(Stage2SmallBursts, sizeof Stage2SmallBursts);
  junk(Stage1HitDebris, sizeof Stage1HitDebris);
  junk(Stage2HitDebris, sizeof Stage2HitDebris);
  junk(BackdropStrips, sizeof BackdropStrips);
  junk(&BaseBackdrop, sizeof BaseBackdrop);
  junk(Star, sizeof Star);
  junk(AngleRecords, sizeof AngleRecords);
  junk(FallingRecords, sizeof FallingRecords);
  junk(CurlRecords, sizeof CurlRecords);
  junk(SweepStepCounters, sizeof SweepStepCounters);
  // Scalars are set away from their start values; ShipAlive goes to 0 against its start of 1.
  MusicCounter = RecoveryCounter = ShipRecovering = BeamCycle = 77;
  ShipAlive = 0;
  PauseFlag = ContinuePrompt = PoweredShotsFlag = FastShotsFlag = 1;
  StageClock = 1234.5f;
  Score = 4321;
  Energy = 5;
}

// All three resets, as a new game runs them; a stage clear runs only the last two.
void NewGame() {
  ResetBackdrop();
  ResetPlayerTables();
  ResetEnemyTables();
}

class GameResets : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed calendar second: the resets seed the generator from it, so the random draws repeat
    // from run to run.
    game_test::ResetEveryModule();
    plat::headless::SetCalendarTime(1700000000);
    FillTablesWithJunk();
  }
};

// A double holds every int32_t and float exactly, so one table compares both kinds of field.
struct Expect {
  const char* field;
  double actual;
  double expected;
};

Expect Field(const char* field, double actual, double expected) { return Expect{field, actual, expected}; }

TEST_F(GameResets, NewGameStartValues) {
  NewGame();
  // dx and dy move the start positions with the layout.
  const float dx = static_cast<float>(Layout.FieldLeft - 140);
  const float dy = static_cast<float>(Layout.ExtraHeight);
  const Expect table[] = {
      Field("Ship.x", Ship.x, 290 + dx),
      Field("Ship.y", Ship.y, 400 + dy),
      Field("Ship.vx", Ship.vx, 0),
      Field("Ship.vy", Ship.vy, 0),
      Field("Ship.exhaustFrame", Ship.exhaustFrame, 0),
      Field("ShipAlive", ShipAlive, 1),
      Field("ShipRecovering", ShipRecovering, 0),
      Field("RecoveryCounter", RecoveryCounter, 0),
      Field("MusicCounter", MusicCounter, 0),
      Field("BeamCycle", BeamCycle, 0),
      Field("StageClock", StageClock, 0),
      Field("PauseFlag", PauseFlag, 0),
      Field("ContinuePrompt", ContinuePrompt, 0),
      Field("Score", Score, 0),
      Field("Energy", Energy, 999),
      Field("PoweredShotsFlag", PoweredShotsFlag, 0),
      Field("FastShotsFlag", FastShotsFlag, 0),
      Field("PowerUpItem.x", PowerUpItem.x, -500),
      Field("PowerUpItem.y", PowerUpItem.y, 2550),
      Field("PowerUpItem.fallSpeed", PowerUpItem.fallSpeed, 0),
      Field("PowerUpItem.active", PowerUpItem.active, 0),
      Field("PowerUpItem.collected", PowerUpItem.collected, 0),
      Field("BaseBackdrop.x", BaseBackdrop.x, 100 + dx),
      Field("BaseBackdrop.y", BaseBackdrop.y, 120 + dy),
      Field("Stage1Boss.x", Stage1Boss.x, -500),
      Field("Stage1Boss.y", Stage1Boss.y, 2550),
      Field("Stage1Boss.energy", Stage1Boss.energy, 1020),
      Field("Stage1Boss.scriptClock", Stage1Boss.scriptClock, 0),
      Field("Stage1Boss.defeatClock", Stage1Boss.defeatClock, 0),
      Field("Stage1Boss.flameFrame", Stage1Boss.flameFrame, 0),
      Field("Stage1Boss.AttackCounter", Stage1Boss.AttackCounter, 0),
      Field("Stage2Boss.x", Stage2Boss.x, -500),
      Field("Stage2Boss.y", Stage2Boss.y, 2550),
      Field("Stage2Boss.energy", Stage2Boss.energy, 1000),
      Field("Stage2Boss.scriptClock", Stage2Boss.scriptClock, 0),
      Field("Stage2Boss.defeatClock", Stage2Boss.defeatClock, 0),
      Field("Stage2Boss.flameFrame", Stage2Boss.flameFrame, 0),
      Field("Stage2Boss.AttackCounter", Stage2Boss.AttackCounter, 0),
      Field("Stage1FlyBy.x", Stage1FlyBy.x, -500),
      Field("Stage1FlyBy.y", Stage1FlyBy.y, 2550),
      Field("Stage1FlyBy.riseSpeed", Stage1FlyBy.riseSpeed, 0),
      Field("Stage2FlyBy.x", Stage2FlyBy.x, -500),
      Field("Stage2FlyBy.y", Stage2FlyBy.y, 2550),
      Field("Stage2FlyBy.riseSpeed", Stage2FlyBy.riseSpeed, 0),
  };
  for (const Expect& e : table) EXPECT_EQ(e.actual, e.expected) << e.field;

  for (int32_t c : LauncherCounters) EXPECT_EQ(c, 0);
  for (int32_t f : MuzzleFlashFlags) EXPECT_EQ(f, 0);
  for (int32_t c : SweepStepCounters) EXPECT_EQ(c, 0);
}

// Every record of each table must be idle and parked: shots, missiles, volleys and beam segments
// at (-500, 500), debris at (1000, 5000), the rest at (ParkX, ParkY).
TEST_F(GameResets, EveryRecordIsIdleAtItsParkPosition) {
  NewGame();
  const struct {
    const char* table;
    const ShotRecord* shots;
    int32_t count;
  } shotTables[] = {{"MainShots", MainShots, MainShotCount},
                    {"TripleShots", TripleShots, TripleShotCount},
                    {"SpreadShots", SpreadShots, SpreadShotCount}};
  for (const auto& t : shotTables) {
    for (int32_t i = 0; i < t.count; i++) {
      ASSERT_EQ(t.shots[i].x, -500) << t.table << i;
      ASSERT_EQ(t.shots[i].y, 500) << t.table << i;
      ASSERT_EQ(t.shots[i].active, 0) << t.table << i;
    }
  }
  for (const MissileRecord& m : Missiles) {
    ASSERT_EQ(m.x, -500);
    ASSERT_EQ(m.y, 500);
    ASSERT_EQ(m.phase, 0.0f);
    ASSERT_EQ(m.active, 0);
  }
  for (const VolleyShotRecord& v : VolleyShot) {
    ASSERT_EQ(v.x, -500);
    ASSERT_EQ(v.y, 500);
    ASSERT_EQ(v.speed, 0);
    ASSERT_EQ(v.active, 0);
  }
  for (const BeamSegmentRecord& b : BeamSegments) {
    ASSERT_EQ(b.x, -500);
    ASSERT_EQ(b.y, 500);
    ASSERT_EQ(b.follow, 0);
  }
  for (const DeathFragmentRecord& f : DeathFragment) {
    ASSERT_EQ(f.x, ParkX);
    ASSERT_EQ(f.y, ParkY);
    ASSERT_EQ(f.launched + f.angle + f.speed + f.column + f.row + f.step + f.age, 0);
  }
  // Each two-dimensional table decays to a pointer to its rows, so one loop covers both stages.
  for (auto* table : {Stage1HitDebris, Stage2HitDebris}) {
    for (int32_t k = 0; k < DebrisRowCount; k++) {
      for (int32_t p = 0; p < DebrisRowLength; p++) {
        ASSERT_EQ(table[k][p].x, 1000.0f);
        ASSERT_EQ(table[k][p].y, 5000.0f);
        ASSERT_EQ(table[k][p].active, 0);
      }
    }
  }
  for (const FormationUnitRecord& u : FormationUnit) {
    ASSERT_EQ(u.x, ParkX);
    ASSERT_EQ(u.y, ParkY);
    ASSERT_EQ(u.vx + u.vy + u.phase, 0.0f);
    ASSERT_EQ(u.active + u.hit + u.explosionLoops + u.explosionFrame + u.thrusterFrame, 0);
  }
  for (const UnitItemRecord& i : UnitItem) {
    ASSERT_EQ(i.x, ParkX);
    ASSERT_EQ(i.y, ParkY);
    ASSERT_EQ(i.fallSpeed, 0.0f);
    ASSERT_EQ(i.falling + i.taken + i.flashLoops + i.flashFrame, 0);
  }
  // Pairs of table and count let one loop walk the four burst tables.
  for (auto table : {std::make_pair(BossBursts, BossBurstCount),
                     std::make_pair(Stage1SmallBursts, Stage1SmallBurstCount),
                     std::make_pair(Stage2DefeatBursts, Stage2DefeatBurstCount),
                     std::make_pair(Stage2SmallBursts, Stage2SmallBurstCount)}) {
    for (int32_t i = 0; i < table.second; i++) {
      ASSERT_EQ(table.first[i].frame, 0);
      ASSERT_EQ(table.first[i].x, ParkX);
      ASSERT_EQ(table.first[i].y, ParkY);
    }
  }
  // Each pool's records are read through the view its recordType names; angle and falling records
  // keep a random animation frame bounded only by frameModulus, curl records have none.
  for (int32_t pool = 0; pool < PoolCount; pool++) {
    const PoolInfo& info = PoolTable[pool];
    for (int32_t i = 0; i < info.count; i++) {
      SCOPED_TRACE(std::string(info.name) + " record " + std::to_string(i));
      if (info.recordType == RecordAngle) {
        const AngleBullet& r = AnglePool(pool)[i];
        ASSERT_EQ(r.x, ParkX);
        ASSERT_EQ(r.y, ParkY);
        ASSERT_EQ(r.timer, 0);
        ASSERT_EQ(r.angle, 0.0f);
        ASSERT_EQ(r.speed, 0.0f);
        ASSERT_EQ(r.active, 0);
        ASSERT_GE(r.frame, 0);
        ASSERT_LT(r.frame, info.frameModulus);
      } else if (info.recordType == RecordFalling) {
        const FallingBullet& r = FallingPool(pool)[i];
        ASSERT_EQ(r.x, ParkX);
        ASSERT_EQ(r.y, ParkY);
        ASSERT_EQ(r.timer, 0);
        ASSERT_EQ(r.active, 0);
        ASSERT_GE(r.frame, 0);
        ASSERT_LT(r.frame, info.frameModulus);
      } else {
        const CurlBullet& r = CurlPool(pool)[i];
        ASSERT_EQ(r.x, ParkX);
        ASSERT_EQ(r.y, ParkY);
        ASSERT_EQ(r.pullX + r.pullY + r.angle + r.speed + r.turnTimer, 0.0f);
        ASSERT_EQ(r.active, 0);
      }
    }
  }
}

// Tile i sits 480 above tile i - 1, tile 0 at dy; every strip but StripBottom lies at x 100 + dx
// and StripBottom at -500, checked on indices from 0 to 4999.
TEST_F(GameResets, BackdropStripsStackUpFromTheField) {
  NewGame();
  const float dx = static_cast<float>(Layout.FieldLeft - 140);
  const float dy = static_cast<float>(Layout.ExtraHeight);
  for (int32_t s = 0; s < StripCount; s++) {
    const float x = s == StripBottom ? -500.0f : 100.0f + dx;
    for (int32_t i : {0, 1, 2, 2499, 4999}) {
      EXPECT_EQ(BackdropStrips[s].tile[i].x, x) << s << " " << i;
      EXPECT_EQ(BackdropStrips[s].tile[i].y, -480.0f * static_cast<float>(i) + dy) << s << " " << i;
    }
  }
}

// The values the resets draw at random: units' explosion types, stars' kind, position and speed,
// and the angle and falling records' frames.
struct RandomDraws {
  std::vector<int32_t> explosionTypes;
  std::vector<float> stars;
  std::vector<int32_t> frames;
  bool operator==(const RandomDraws& o) const {
    return explosionTypes == o.explosionTypes && stars == o.stars && frames == o.frames;
  }
};

RandomDraws TakeDraws() {
  RandomDraws d;
  for (const FormationUnitRecord& u : FormationUnit) d.explosionTypes.push_back(u.explosionType);
  for (const StarRecord& s : Star) {
    // The kind is cast so all four star values share one float vector.
    d.stars.insert(d.stars.end(), {static_cast<float>(s.kind), s.x, s.y, s.fallSpeed});
  }
  for (const AngleBullet& r : AngleRecords) d.frames.push_back(r.frame);
  for (const FallingBullet& r : FallingRecords) d.frames.push_back(r.frame);
  return d;
}

// The resets reseed from the calendar second: a draw and another seed in between leave the next
// game's draws unchanged, while one second later they differ.
TEST_F(GameResets, GamesStartedInTheSameSecondDrawAlike) {
  NewGame();
  const RandomDraws first = TakeDraws();
  GameRand();  // whatever ran in between
  GameSrand(99);
  NewGame();
  EXPECT_TRUE(TakeDraws() == first);

  plat::headless::SetCalendarTime(1700000001);
  NewGame();
  EXPECT_FALSE(TakeDraws() == first);
}

// Forty seconds of games must keep explosion types in 0..3, star kinds in 0..6, star x in
// -400..839, y in 0..479 and fall speed in 100..199, and must produce every type and every kind.
TEST_F(GameResets, RandomValuesStayInTheirRanges) {
  std::set<int32_t> kinds, types;
  for (int64_t second = 1700000000; second < 1700000040; second++) {
    plat::headless::SetCalendarTime(second);
    NewGame();
    for (const FormationUnitRecord& u : FormationUnit) {
      ASSERT_GE(u.explosionType, 0);
      ASSERT_LE(u.explosionType, 3);
      types.insert(u.explosionType);
    }
    for (const StarRecord& s : Star) {
      ASSERT_GE(s.kind, 0);
      ASSERT_LE(s.kind, 6);
      ASSERT_GE(s.x, -400.0f);
      ASSERT_LE(s.x, 839.0f);
      ASSERT_GE(s.y, 0.0f);
      ASSERT_LE(s.y, 479.0f);
      ASSERT_GE(s.fallSpeed, 100.0f);
      ASSERT_LE(s.fallSpeed, 199.0f);
      kinds.insert(s.kind);
    }
  }
  EXPECT_EQ(types.size(), 4u);
  EXPECT_EQ(kinds.size(), 7u);
}

// A stage clear resets the player's and the enemies' tables only.
TEST_F(GameResets, StageClearCarriesScoreEnergyPowerAndShipPosition) {
  // Everything a stage clear must carry is first set away from its new-game value.
  NewGame();
  Score = 500;
  HighScore = 9000;
  Energy = 311;
  PoweredShotsFlag = FastShotsFlag = 1;
  Ship.x = 333.5f;
  Ship.y = 222.25f;
  BackdropStrips[StripBottom].tile[0].y = 77.0f;
  SteeringMode = SteeringMouse;
  NoDeathFlag = 1;
  FormationUnit[3].angle = 1.5f;
  FormationUnit[3].circlingSpeed = 170.0f;
  StageClock = 10000.0f;
  Stage1Boss.energy = -3.0f;

  // A stage clear: the player's and enemies' resets without the backdrop.
  ResetPlayerTables();
  ResetEnemyTables();

  EXPECT_EQ(Score, 500);
  EXPECT_EQ(HighScore, 9000);
  EXPECT_EQ(Energy, 311);
  EXPECT_EQ(PoweredShotsFlag, 1);
  EXPECT_EQ(FastShotsFlag, 1);
  EXPECT_EQ(Ship.x, 333.5f);
  EXPECT_EQ(Ship.y, 222.25f);
  EXPECT_EQ(BackdropStrips[StripBottom].tile[0].y, 77.0f);
  EXPECT_EQ(SteeringMode, SteeringMouse);
  EXPECT_EQ(NoDeathFlag, 1);
  EXPECT_EQ(FormationUnit[3].angle, 1.5f);
  EXPECT_EQ(FormationUnit[3].circlingSpeed, 170.0f);
  // The stage clock and the boss energy start again: 1020 for boss 1.
  EXPECT_EQ(StageClock, 0.0f);
  EXPECT_EQ(Stage1Boss.energy, 1020.0f);

  // T then Enter: a whole new game.
  NewGame();
  // A new game clears score, energy and power but keeps the high score.
  EXPECT_EQ(Score, 0);
  EXPECT_EQ(Energy, 999);
  EXPECT_EQ(PoweredShotsFlag, 0);
  EXPECT_EQ(HighScore, 9000);
}

// The pools of each record type lie back to back in their arena: each pool starts where the last
// pool of its type ended, the ends match the arena sizes, and no name repeats.
TEST(GamePoolTable, PoolsTileTheirArenasWithoutOverlap) {
  std::set<std::string> names;
  // The next free index for each record type, indexed by recordType.
  int32_t next[3] = {0, 0, 0};
  for (int32_t pool = 0; pool < PoolCount; pool++) {
    const PoolInfo& info = PoolTable[pool];
    EXPECT_TRUE(names.insert(info.name).second) << info.name;
    EXPECT_EQ(info.first, next[info.recordType]) << info.name;
    next[info.recordType] += info.count;
  }
  EXPECT_EQ(next[RecordAngle], AngleRecordCount);
  EXPECT_EQ(next[RecordFalling], FallingRecordCount);
  EXPECT_EQ(next[RecordCurl], CurlRecordCount);
  // Stage 1 owns 25 pools and stage 2 41, of 68 in all.
  EXPECT_EQ(Stage1PoolEnd - Stage1PoolFirst, 25);
  EXPECT_EQ(Stage2PoolEnd - Stage2PoolFirst, 41);
  EXPECT_EQ(PoolCount, 68);
}

// Sampled pools with their record counts, record types and frame moduli; the curl pool's modulus
// is 0.
TEST(GamePoolTable, KindsDecideRecordTypeAndFrameRange) {
  const struct {
    int32_t pool;
    int32_t count;
    int32_t recordType;
    int32_t frameModulus;
  } cases[] = {
      {PoolStage1Fan03, 5, RecordAngle, 10},      {PoolStage1Spread01, 28, RecordAngle, 7},
      {PoolStage1Sweep06, 35, RecordAngle, 7},    {PoolStage2Ring01, 72, RecordAngle, 10},
      {PoolStage1Group01, 35, RecordFalling, 10}, {PoolStage2Group02, 20, RecordFalling, 10},
      {PoolStage2Pellet09, 4, RecordFalling, 10}, {PoolStage2Curl02, 7, RecordCurl, 0},
      {PoolUnitBullet, 21, RecordAngle, 10},      {PoolUnitVolley, 105, RecordAngle, 10},
  };
  for (const auto& c : cases) {
    const PoolInfo& info = PoolTable[c.pool];
    EXPECT_EQ(info.count, c.count) << info.name;
    EXPECT_EQ(info.recordType, c.recordType) << info.name;
    EXPECT_EQ(info.frameModulus, c.frameModulus) << info.name;
  }
}

}  // namespace
