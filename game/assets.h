// The start-up step that brings up the engine and loads every picture and sound.
#pragma once

void LoadGameAssets();
