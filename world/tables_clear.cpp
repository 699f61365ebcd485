/*
 * Sets every world table, flag and handle back to zero by assigning value-initialized objects.
 * ClearWorldTables writes each global in turn, grouped by the header that declares it. For
 * fixed-size arrays the Clear overloads pick the array form, which walks the entries one by one,
 * so nested tables such as the debris grids recurse down to single records.
 */
#include "world/tables_clear.h"

#include <cstddef>

#include "world/sprite_handles.h"
#include "world/tables_backdrop.h"
#include "world/tables_bosses.h"
#include "world/tables_debris.h"
#include "world/tables_powerup.h"
#include "world/tables_ship.h"
#include "world/tables_units.h"
#include "world/tables_weapons.h"

namespace {

template <typename T>
void Clear(T& value) {
  // T{} value-initializes, so every int32_t and float member of a record becomes zero.
  value = T{};
}

template <typename T, size_t N>
void Clear(T (&table)[N]) {
  // Calling Clear on each entry lets T itself be an array, as in the 200x30 debris tables.
  for (T& entry : table) Clear(entry);
}

}  // namespace

void ClearWorldTables() {
// The same X-macro list that defines the handles is reused here, so a handle added to SPRITE_FILES
// is also cleared without a further edit.
#define CLEAR_SPRITE_HANDLE(handle, file) handle = 0;
  SPRITE_FILES(CLEAR_SPRITE_HANDLE)
#undef CLEAR_SPRITE_HANDLE
  SndShot = 0;
  SndBom = 0;

  // Five strips of 5000 tiles each make this the largest table written here.
  Clear(BackdropStrips);
  Clear(BaseBackdrop);
  Clear(Star);

  Clear(Stage1Boss);
  Clear(Stage2Boss);
  Clear(Stage1FlyBy);
  Clear(Stage2FlyBy);
  Clear(BossBursts);
  Clear(Stage1SmallBursts);
  Clear(Stage2DefeatBursts);
  Clear(Stage2SmallBursts);

  Clear(Stage1HitDebris);
  Clear(Stage2HitDebris);

  Clear(PowerUpItem);
  PoweredShotsFlag = 0;
  FastShotsFlag = 0;
  Clear(BeamSegments);
  BeamCycle = 0;

  Clear(Ship);
  ShipAlive = 0;
  ShipRecovering = 0;
  RecoveryCounter = 0;
  MusicCounter = 0;
  Clear(PlayKeyState);
  Clear(DeathFragment);

  Clear(FormationUnit);
  Clear(UnitItem);

  Clear(MainShots);
  Clear(TripleShots);
  Clear(SpreadShots);
  Clear(Missiles);
  Clear(VolleyShot);
  Clear(LauncherCounters);
  Clear(MuzzleFlashFlags);
}
