// The player's ship: controls, motion and limits, drawing, the death sequence
// and the recovery after it.
#pragma once

// Reads the play keys and mouse buttons, sets the velocity, runs the launchers.
void ReadPlayControls();
// Velocity, controls, motion and the flying limits for one frame.
void MoveShip();
// Draws the ship, follows the mouse, runs a frame of the death or the recovery.
void UpdateShip();
void UpdateDeathFragments();
void DrawDeathFragments();
void MoveDeathFragments();
