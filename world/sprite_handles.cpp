/*
 * Defines one sprite handle for each SPRITE_FILES entry, plus the shot and bomb sound handles, all
 * zero at start.
 */
#include "world/sprite_handles.h"

#define DEFINE_SPRITE_HANDLE(handle, file) SpriteHandle handle = 0;
SPRITE_FILES(DEFINE_SPRITE_HANDLE)
#undef DEFINE_SPRITE_HANDLE

SoundHandle SndShot = 0;
SoundHandle SndBom = 0;
