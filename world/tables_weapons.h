// The player's shots, missiles and volley shots, and their launchers' counters.
#pragma once
#include <cstdint>

struct ShotRecord {
  int32_t x, y;    // top-left of the shot picture
  int32_t xStep;   // sideways px per frame; 0 in the straight rings
  int32_t yStep;   // px per frame
  int32_t active;  // 0 idle, 1 flying
};

struct MissileRecord {
  int32_t x, y;    // top-left of the missile picture
  float phase;     // flight clock, +20 per second
  int32_t active;
};

struct VolleyShotRecord {
  int32_t x, y;    // top-left of the 80x80 picture
  int32_t speed;   // px per frame, -30 when launched
  int32_t active;
  float angle;     // radians
};

// Launchers, in the order of LauncherCounters.
enum : int32_t { LauncherMain, LauncherTriple, LauncherSpread, LauncherMissiles, LauncherVolley,
                 LauncherCount };
// Muzzle flashes, in the order of MuzzleFlashFlags.
enum : int32_t { FlashMain, FlashTriple, FlashSpread, FlashCount };

constexpr int32_t ShotRingSize = 26;          // ring r holds records 26r..26r+25
constexpr int32_t MainShotCount = 78;         // centre, left, right rings
constexpr int32_t TripleShotCount = 78;       // the same three rings
constexpr int32_t SpreadShotCount = 156;      // forward ring and five rear rings
constexpr int32_t MissileCount = 200;         // groups A, B, C, D of 50
constexpr int32_t VolleyShotCount = 40;       // eight groups of five
constexpr int32_t ContinueClearedShots = 39;  // main-shot records the continue prompt clears

extern ShotRecord MainShots[MainShotCount];
extern ShotRecord TripleShots[TripleShotCount];
extern ShotRecord SpreadShots[SpreadShotCount];
extern MissileRecord Missiles[MissileCount];
extern VolleyShotRecord VolleyShot[VolleyShotCount];
extern int32_t LauncherCounters[LauncherCount];  // kept while the keys are up
extern int32_t MuzzleFlashFlags[FlashCount];     // raised by arming, cleared by drawing
