// The three resets that put every object table into its starting state.
#pragma once

void ResetEnemyTables();
void ResetPlayerTables();
void ResetBackdrop();
