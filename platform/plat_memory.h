// Large blocks of memory for the engine's pixels and the buffer picture files
// are read through.
#pragma once
#include <cstddef>

namespace plat {

// A block of at least bytes bytes that reads as zero until written. Its pages
// cost nothing until first touched, and the system backs it with huge pages
// where it offers them, so filling it takes one page fault per 2 MiB rather
// than one per 4 KiB. nullptr when refused. Give it back with the same size.
void* AllocateLargeBlock(size_t bytes);
void FreeLargeBlock(void* block, size_t bytes);

// Whether the system is asked for blocks at all (the headless backend refuses
// every block under its failure "memory"; the SDL backend always asks).
bool LargeBlocksOffered();

}  // namespace plat
