// Start-up: the display, then every picture and sound, then the title. Nothing
// is read from disk after this; a file that fails to load has had its error box
// and leaves its handle at 0.
#include "game/assets.h"

#include "engine/zoDraw.h"
#include "engine/zoSound.h"
#include "game/credits.h"
#include "game/game_state.h"
#include "game/resets.h"
#include "layout/layout.h"
#include "patterns/pool_table.h"
#include "world/sprite_handles.h"
#include "world/tables_clear.h"

struct PictureLoad {
  const char* file;        // relative to the program's folder
  SpriteHandle* handle;    // receives the slot
};

struct SoundLoad {
  const char* file;
  SoundHandle* handle;
};

#define PICTURE_LOAD(handle, file) {file, &handle},
static const PictureLoad PictureLoads[] = {SPRITE_FILES(PICTURE_LOAD)};
#undef PICTURE_LOAD

static const SoundLoad SoundLoads[] = {
    {"SOUND/SHOT.WAV", &SndShot},
    {"SOUND/BOM.WAV", &SndBom},
};

constexpr int32_t PictureCount = sizeof(PictureLoads) / sizeof(PictureLoads[0]);
static_assert(PictureCount == 238, "every picture of the game, VAL402 twice");

void LoadGameAssets() {
  // The earlier revision keeps every surface in system memory.
  const int32_t screenPlacement = Revision2011 ? 2 : 1;
  const int32_t picturePlacement = Revision2011 ? 1 : 2;

  // Every object table and bullet record written once with what it already
  // holds, so their pages are taken now and not by the first frame after
  // Enter, whose resets are the first to write most of them.
  ClearWorldTables();
  ClearPoolRecords();

  zoDraw::Screen(Layout.ScreenWidth, Layout.ScreenHeight, screenPlacement);
  zoDraw::SetClipRect(Layout.FieldLeft, 0, Layout.FieldLeft + 360, Layout.ScreenHeight);

  for (int32_t i = 0; i < PicturesBeforeSounds; i++) {
    *PictureLoads[i].handle = zoDraw::LoadObject(PictureLoads[i].file, picturePlacement);
  }
  for (const SoundLoad& sound : SoundLoads) *sound.handle = zoSound::LoadObject(sound.file, 1);
  for (int32_t i = PicturesBeforeSounds; i < PictureCount; i++) {
    *PictureLoads[i].handle = zoDraw::LoadObject(PictureLoads[i].file, picturePlacement);
  }

  PrepareCreditLines();

  HighScore = 500;
  ResetBackdrop();
  SetGameState(StateTitle);
}
