// Memory for surface pixels. Surfaces are cut one after another from a few
// large blocks rather than allocated one by one: a fresh surface reads as
// black without being cleared, and its pages are filled a huge page at a
// time. At start-up (some 240 pictures, over 20 MB) clearing and faulting in
// page after page cost more than decoding the files.
//
// Space is never handed out twice, which is what keeps fresh surfaces black;
// a block goes back to the system once every surface cut from it has been
// given back (at the latest when the engine shuts down). A surface that fits
// in no block held gets a new one: how many pictures fit depends on memory
// alone.
#pragma once
#include <cstddef>
#include <cstdint>

// count pixels, all 0; nullptr when there is no memory for them (or count is
// 0 or past 2^30).
uint32_t* TakePixels(size_t count);
// Gives back what TakePixels returned, with the same count.
void GiveBackPixels(uint32_t* pixels, size_t count);
// Blocks held from the system now.
int32_t PixelBlocksHeld();
