/*
 * Makers that return the game's two sound effects and two songs as file bytes.
 */
#pragma once
#include "tools/assets/byte_writer.h"

Bytes makeShotSound();
Bytes makeExplosionSound();
Bytes makeStageTheme();
Bytes makeEndingTheme();
