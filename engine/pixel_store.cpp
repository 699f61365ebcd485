#include "engine/pixel_store.h"

#include <sanitizer/asan_interface.h>

#include "platform/plat_memory.h"

namespace {

// Room for every picture of the game and the screen surfaces in two blocks.
constexpr size_t StandardBlockBytes = size_t{16} << 20;
constexpr size_t Alignment = 64;
// Left between two surfaces, and after a block's record, and poisoned in a
// sanitizer build, so a write past a surface's end (or before the first one's
// start) is caught there instead of landing on its neighbour.
constexpr size_t GapBytes = 64;
constexpr size_t MaxPixelCount = size_t{1} << 30;

// Each block starts with its own record and the blocks are chained through
// them, so how many there can be is a matter of memory alone.
struct PixelBlock {
  PixelBlock* next;
  size_t size;
  size_t used;   // bytes handed out so far from the block's start, record and gaps included
  int32_t live;  // surfaces cut from it and not given back
};

constexpr size_t AlignUp(size_t n) { return (n + Alignment - 1) & ~(Alignment - 1); }

constexpr size_t FirstCut = AlignUp(sizeof(PixelBlock)) + GapBytes;

struct PixelStoreRecord {
  PixelBlock* first;  // the oldest block; null: none held
};

PixelStoreRecord PixelStore = {nullptr};

uint8_t* BlockBase(PixelBlock* block) { return reinterpret_cast<uint8_t*>(block); }

uint32_t* CutFrom(PixelBlock* block, size_t bytes) {
  const size_t start = AlignUp(block->used);
  if (start > block->size || block->size - start < bytes + GapBytes) return nullptr;
  block->used = start + bytes + GapBytes;
  ++block->live;
  uint8_t* p = BlockBase(block) + start;
  ASAN_UNPOISON_MEMORY_REGION(p, bytes);
  return reinterpret_cast<uint32_t*>(p);
}

// A fresh block with room for bytes, chained after the others.
PixelBlock* OpenBlock(size_t bytes) {
  const size_t needed = FirstCut + bytes + GapBytes;
  const size_t size = needed > StandardBlockBytes ? needed : StandardBlockBytes;
  void* base = plat::AllocateLargeBlock(size);
  if (base == nullptr) return nullptr;
  ASAN_POISON_MEMORY_REGION(base, size);
  ASAN_UNPOISON_MEMORY_REGION(base, sizeof(PixelBlock));
  PixelBlock* block = static_cast<PixelBlock*>(base);
  *block = PixelBlock{nullptr, size, FirstCut, 0};
  PixelBlock** link = &PixelStore.first;
  while (*link != nullptr) link = &(*link)->next;
  *link = block;
  return block;
}

}  // namespace

uint32_t* TakePixels(size_t count) {
  if (count == 0 || count > MaxPixelCount) return nullptr;
  const size_t bytes = count * sizeof(uint32_t);
  for (PixelBlock* block = PixelStore.first; block != nullptr; block = block->next) {
    if (uint32_t* p = CutFrom(block, bytes)) return p;
  }
  PixelBlock* fresh = OpenBlock(bytes);
  return fresh != nullptr ? CutFrom(fresh, bytes) : nullptr;
}

void GiveBackPixels(uint32_t* pixels, size_t count) {
  if (pixels == nullptr) return;
  uint8_t* p = reinterpret_cast<uint8_t*>(pixels);
  for (PixelBlock** link = &PixelStore.first; *link != nullptr; link = &(*link)->next) {
    PixelBlock* block = *link;
    if (p < BlockBase(block) || p >= BlockBase(block) + block->size) continue;
    ASAN_POISON_MEMORY_REGION(p, count * sizeof(uint32_t));
    if (--block->live == 0) {
      *link = block->next;
      const size_t size = block->size;
      // The system's next mapping here must not inherit our poison.
      ASAN_UNPOISON_MEMORY_REGION(block, size);
      plat::FreeLargeBlock(block, size);
    }
    return;
  }
}

int32_t PixelBlocksHeld() {
  int32_t held = 0;
  for (const PixelBlock* block = PixelStore.first; block != nullptr; block = block->next) ++held;
  return held;
}
