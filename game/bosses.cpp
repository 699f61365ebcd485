// Both bosses run one mechanism over the constants of their stage: the script
// mover with its fly-by, the drawer with bursts and flames, and the defeat.
#include "game/bosses.h"

#include <limits>

#include "engine/game_rand.h"
#include "engine/zoDraw.h"
#include "engine/zoSound.h"
#include "engine/zoSystem.h"
#include "game/resets.h"
#include "game/shell.h"
#include "layout/layout.h"
#include "patterns/pool_core.h"
#include "world/sprite_handles.h"
#include "world/tables_bosses.h"
#include "world/tables_park.h"

namespace {

// A script window, open while from <= clock <= to: the boss moves at (vx, vy)
// px/s, or with home set goes back to its home place.
struct BossMoveWindow {
  float from, to;
  float vx, vy;
  int32_t home;
};

// Stage 1: a square dance the clock's wrap at 160 never lets it reach at
// normal frame rates; only a frame longer than 0.2 s steps into it.
const BossMoveWindow Stage1Moves[] = {
    {162.0f, 171.0f, 80.0f, 0.0f, 0},      {172.0f, 190.0f, -80.0f, 0.0f, 0},
    {191.0f, 200.0f, 80.0f, 0.0f, 0},      {201.0f, 210.0f, 100.0f, 50.0f, 0},
    {211.0f, 220.0f, -100.0f, -50.0f, 0},  {221.0f, 230.0f, -100.0f, 50.0f, 0},
    {231.0f, 240.0f, 100.0f, -50.0f, 0},
};

// Stage 2: a short swing, back home, a wide swing; every group returns to its
// start, so the boss sways about 190 px either way of home.
const BossMoveWindow Stage2Moves[] = {
    {162.0f, 171.0f, 80.0f, 0.0f, 0},   {172.0f, 190.0f, -80.0f, 0.0f, 0},
    {191.0f, 200.0f, 80.0f, 0.0f, 0},   {201.0f, 210.0f, 100.0f, 0.0f, 0},
    {211.0f, 220.0f, -100.0f, 0.0f, 0}, {221.0f, 230.0f, -100.0f, 0.0f, 0},
    {231.0f, 240.0f, 100.0f, 0.0f, 0},  {241.0f, 250.0f, 0.0f, 0.0f, 1},
    {251.0f, 270.0f, 100.0f, 0.0f, 0},  {271.0f, 290.0f, -100.0f, 0.0f, 0},
    {291.0f, 310.0f, -100.0f, 0.0f, 0}, {311.0f, 330.0f, 100.0f, 0.0f, 0},
};

// The boss picture shown while above < energy <= atMost.
struct BossPictureBand {
  float above, atMost;
  const SpriteHandle* sprite;
};

constexpr float Unbounded = std::numeric_limits<float>::infinity();

const BossPictureBand Stage1Pictures[] = {
    {-Unbounded, Unbounded, &SprBoss11},
};

// The hull breaks up as it takes damage; below -100 (hits go on during the
// defeat) nothing of it is left to draw.
const BossPictureBand Stage2Pictures[] = {
    {500.0f, 1000.0f, &SprBoss71},
    {300.0f, 500.0f, &SprBoss71_1},
    {150.0f, 300.0f, &SprBoss71_2},
    {-100.0f, 150.0f, &SprBoss71_3},
};

// A flame burning while 0 < energy <= below, at (dx, dy) from the boss's corner.
struct FlameSpot {
  float below;
  int32_t dx, dy;
};

const FlameSpot Stage1Flames[] = {{90.0f, 140, 50}, {90.0f, 220, 50}, {70.0f, 60, 100}, {70.0f, 300, 100}};
const FlameSpot Stage2Flames[] = {{90.0f, 150, 70}, {90.0f, 270, 70}, {70.0f, 90, 0}, {70.0f, 330, 0}};
constexpr int32_t FlameSpotCount = 4;
constexpr int32_t FlameSize = 80;      // one square frame of the flame sheet
constexpr int32_t FlameLastFrame = 9;
constexpr int32_t FlameSlide = 28;     // px a flame sinks per frame of its sheet

// Energy bands in which the boss is covered with bursts: above < e <= atMost.
struct EnergyBand {
  float above, atMost;
};
const EnergyBand BurstBands[] = {{470.0f, 530.0f}, {270.0f, 330.0f}, {120.0f, 180.0f}};
// The band bursts land around the boss the same way for both bosses.
constexpr int32_t BandSpreadX = 440, BandSpreadY = 360, BandShiftX = -100, BandShiftY = -100;

const PoolPicture LargeBurst = {&SprBbak1b, 0, 0, 160, 160, 4};
const PoolPicture SmallBurst = {&SprZbak1b, 0, 0, 60, 60, 10};

struct BossKind {
  BossRecord* boss;
  BossFlyBy* flyBy;

  // Fly-by: drawn and put back at its start while clock <= flyByStartUntil,
  // rising while flyByRiseAfter < clock <= ScriptFlyByEnd.
  const SpriteHandle* flyBySprite;
  int32_t flyByWidth, flyByHeight;
  float flyByX;  // 640x480 value
  float flyByStartUntil, flyByRiseAfter;
  float riseSpeed;

  float homeX;         // 640x480 value; home y is 0, the top of the screen
  float waitY;         // just above the screen, before the descent
  float descentSpeed;  // px/s

  const BossMoveWindow* moves;
  int32_t moveCount;
  float wrapAt, wrapTo;  // clock >= wrapAt goes back to wrapTo

  const BossPictureBand* pictures;
  int32_t pictureCount;
  int32_t pictureWidth, pictureHeight;
  const FlameSpot* flames;

  BurstRecord* defeatBursts;  // 8 large
  BurstRecord* smallBursts;   // 6
  int32_t defeatSpreadX, defeatSpreadY;

  int32_t transitionLength;
  int32_t nextState;
};

// Windows shared by both scripts (clock values).
constexpr float ScriptFlyByEnd = 59.0f;
constexpr float ScriptWaitAfter = 60.0f, ScriptWaitUntil = 90.0f;
constexpr float ScriptDescentFrom = 91.0f, ScriptDescentTo = 135.0f;
constexpr float ScriptHomeFrom = 135.0f, ScriptHomeTo = 162.0f;
constexpr float FlyByStartY = 480.0f;   // the bottom edge of the screen
constexpr float FlyByGoneY = -480.0f;  // fully above the screen

static_assert(Stage1SmallBurstCount == Stage2SmallBurstCount && BossBurstCount == Stage2DefeatBurstCount,
              "both defeats throw the same number of bursts");

constexpr float ClockRate = 10.0f;  // script and defeat clocks, per second
constexpr float DefeatLength = 70.0f;
constexpr int32_t SmallBurstShiftX = -40;
constexpr int32_t DefeatBurstShiftX = -100;

// Per row: records; fly-by picture, size, x, start and rise windows, rise
// speed; home x, waiting y, descent speed; moves after the descent and the
// clock's wrap; pictures, their size, flames; defeat bursts and their spread;
// transition length and the next state.
const BossKind Stage1Kind = {
    &Stage1Boss, &Stage1FlyBy,
    &SprBos111, 480, 480, 80.0f, 20.0f, 21.0f, 400.0f,
    100.0f, -360.0f, 80.0f,
    Stage1Moves, sizeof Stage1Moves / sizeof Stage1Moves[0], 160.0f, 138.0f,
    Stage1Pictures, sizeof Stage1Pictures / sizeof Stage1Pictures[0], 440, 360, Stage1Flames,
    BossBursts, Stage1SmallBursts, 440, 360,
    30, StateStage2,
};

// The stage-2 boss flies past as its own picture.
const BossKind Stage2Kind = {
    &Stage2Boss, &Stage2FlyBy,
    &SprBoss71, 500, 400, 70.0f, 13.0f, 14.0f, 500.0f,
    70.0f, -400.0f, 93.0f,
    Stage2Moves, sizeof Stage2Moves / sizeof Stage2Moves[0], 331.0f, 145.0f,
    Stage2Pictures, sizeof Stage2Pictures / sizeof Stage2Pictures[0], 500, 400, Stage2Flames,
    Stage2DefeatBursts, Stage2SmallBursts, 500, 350,
    60, StateEnding,
};

float ShiftX() { return static_cast<float>(Layout.FieldLeft - 140); }

void DrawFlyBy(const BossKind& kind) {
  const BossFlyBy& fly = *kind.flyBy;
  zoDraw::DrawObject(ScreenInt(fly.x), ScreenInt(fly.y), *kind.flyBySprite, 0, 0, kind.flyByWidth,
                     kind.flyByHeight);
}

void GoHome(const BossKind& kind) {
  kind.boss->x = kind.homeX + ShiftX();
  kind.boss->y = 0.0f;
}

void MoveBoss(const BossKind& kind) {
  BossRecord& boss = *kind.boss;
  BossFlyBy& fly = *kind.flyBy;
  boss.scriptClock += ClockRate * FrameDelta;
  const float c = boss.scriptClock;

  // The first draw finds the picture still parked; it is first seen rising.
  if (c <= kind.flyByStartUntil) {
    DrawFlyBy(kind);
    fly.x = kind.flyByX + ShiftX();
    fly.y = FlyByStartY + static_cast<float>(Layout.ExtraHeight);
    fly.riseSpeed = kind.riseSpeed;
  }
  if (c > kind.flyByRiseAfter && c <= ScriptFlyByEnd) {
    DrawFlyBy(kind);
    fly.x = kind.flyByX + ShiftX();
    fly.y -= fly.riseSpeed * FrameDelta;
    if (fly.y < FlyByGoneY) fly = BossFlyBy{ParkX, ParkY, 0.0f};
  }
  if (c > ScriptWaitAfter && c <= ScriptWaitUntil) {
    boss.x = kind.homeX + ShiftX();
    boss.y = kind.waitY;
  }
  if (c >= ScriptDescentFrom && c <= ScriptDescentTo) boss.y += kind.descentSpeed * FrameDelta;
  if (c >= ScriptHomeFrom && c <= ScriptHomeTo) GoHome(kind);

  for (int32_t i = 0; i < kind.moveCount; i++) {
    const BossMoveWindow& w = kind.moves[i];
    if (c < w.from || c > w.to) continue;
    if (w.home) {
      GoHome(kind);
    } else {
      boss.x += w.vx * FrameDelta;
      boss.y += w.vy * FrameDelta;
    }
  }
  if (c >= kind.wrapAt) boss.scriptClock = kind.wrapTo;
}

// Draws each burst's current frame where it is, then throws it to a new place
// around the boss for the next frame.
void ScatterBursts(BurstRecord* bursts, int32_t count, const PoolPicture& picture, const BossRecord& boss,
                   int32_t spreadX, int32_t shiftX, int32_t spreadY, int32_t shiftY, bool soundEach) {
  for (int32_t i = 0; i < count; i++) {
    BurstRecord& b = bursts[i];
    DrawPoolRecord(picture, b.x, b.y, b.frame);
    const int32_t rx = GameRand() % spreadX + shiftX;
    b.x = boss.x + static_cast<float>(rx);
    const int32_t ry = GameRand() % spreadY + shiftY;
    b.y = boss.y + static_cast<float>(ry);
    if (soundEach) zoSound::Play(SndBom, -1);
  }
}

void RunDefeat(const BossKind& kind) {
  BossRecord& boss = *kind.boss;
  if (boss.energy > 0.0f) return;

  ScatterBursts(kind.defeatBursts, BossBurstCount, LargeBurst, boss, kind.defeatSpreadX, DefeatBurstShiftX,
                kind.defeatSpreadY, 0, false);
  ScatterBursts(kind.smallBursts, Stage1SmallBurstCount, SmallBurst, boss, kind.defeatSpreadX,
                SmallBurstShiftX, kind.defeatSpreadY, 0, false);
  zoSound::Play(SndBom, -1);

  boss.defeatClock += ClockRate * FrameDelta;
  if (boss.defeatClock <= DefeatLength) return;
  // The resets put the energy and the defeat clock back, so this runs once.
  ResetPlayerTables();
  ResetEnemyTables();
  // The capture takes the frame as drawn so far: what the stage draws after the
  // boss is left out of the picture the next state uncovers.
  zoDraw::StartTransition(kind.transitionLength);
  SetGameState(kind.nextState);
}

void DrawBoss(const BossKind& kind) {
  BossRecord& boss = *kind.boss;
  const float e = boss.energy;

  for (const EnergyBand& band : BurstBands) {
    if (e > band.above && e <= band.atMost) {
      ScatterBursts(BossBursts, BossBurstCount, LargeBurst, boss, BandSpreadX, BandShiftX, BandSpreadY,
                    BandShiftY, true);
    }
  }

  for (int32_t i = 0; i < kind.pictureCount; i++) {
    const BossPictureBand& p = kind.pictures[i];
    if (e > p.above && e <= p.atMost) {
      zoDraw::DrawObject(ScreenInt(boss.x), ScreenInt(boss.y), *p.sprite, 0, 0, kind.pictureWidth,
                         kind.pictureHeight);
      break;
    }
  }

  const int32_t f = boss.flameFrame;
  for (int32_t i = 0; i < FlameSpotCount; i++) {
    const FlameSpot& spot = kind.flames[i];
    if (!(e > 0.0f && e <= spot.below)) continue;
    const float x = boss.x + static_cast<float>(spot.dx);
    const float y = boss.y + static_cast<float>(spot.dy) + static_cast<float>(FlameSlide * f);
    zoDraw::DrawObject(ScreenInt(x), ScreenInt(y), SprZbak3b, FlameSize * f, 0, FlameSize * f + FlameSize,
                       FlameSize);
  }
  boss.flameFrame = f + 1 > FlameLastFrame ? 0 : f + 1;

  RunDefeat(kind);
}

}  // namespace

void MoveStage1Boss() { MoveBoss(Stage1Kind); }
void MoveStage2Boss() { MoveBoss(Stage2Kind); }
void DrawStage1Boss() { DrawBoss(Stage1Kind); }
void DrawStage2Boss() { DrawBoss(Stage2Kind); }
void RunStage1BossDefeat() { RunDefeat(Stage1Kind); }
void RunStage2BossDefeat() { RunDefeat(Stage2Kind); }
