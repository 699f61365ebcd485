// The ending's way back to the title.
#pragma once

// Fresh tables, the 60-step uncovering transition, then the title. The music
// plays on.
void LeaveEnding();

// The ship and weapon steps of the ending's flight scene: before the score
// display, the drawing (volley shots, shots, beam, ship); after the banner,
// the motion (ship, hits, volley shots). Empty until the ship and its weapons
// exist.
void EndingFlightDraw();
void EndingFlightMove();
