#include "engine/pixel_store.h"

#include <sanitizer/asan_interface.h>

#include "platform/plat_memory.h"

namespace {

enum : int32_t { PixelBlockMax = 64 };
// Room for every picture of the game and the screen surfaces in two blocks.
constexpr size_t StandardBlockBytes = size_t{16} << 20;
constexpr size_t Alignment = 64;
// Left between two surfaces and poisoned in a sanitizer build, so a write past
// a surface's end is caught there instead of landing on its neighbour.
constexpr size_t GapBytes = 64;
constexpr size_t MaxPixelCount = size_t{1} << 30;

struct PixelBlock {
  uint8_t* base;  // null: unused entry
  size_t size;
  size_t used;   // bytes handed out so far, gaps included
  int32_t live;  // surfaces cut from it and not given back
};

struct PixelStoreRecord {
  PixelBlock blocks[PixelBlockMax];
};

PixelStoreRecord PixelStore = {};

size_t AlignUp(size_t n) { return (n + Alignment - 1) & ~(Alignment - 1); }

uint32_t* CutFrom(PixelBlock* block, size_t bytes) {
  const size_t start = AlignUp(block->used);
  if (start > block->size || block->size - start < bytes + GapBytes) return nullptr;
  block->used = start + bytes + GapBytes;
  ++block->live;
  uint8_t* p = block->base + start;
  ASAN_UNPOISON_MEMORY_REGION(p, bytes);
  return reinterpret_cast<uint32_t*>(p);
}

PixelBlock* OpenBlock(size_t bytes) {
  for (PixelBlock& block : PixelStore.blocks) {
    if (block.base != nullptr) continue;
    const size_t size = bytes + GapBytes > StandardBlockBytes ? bytes + GapBytes : StandardBlockBytes;
    void* base = plat::AllocateLargeBlock(size);
    if (base == nullptr) return nullptr;
    ASAN_POISON_MEMORY_REGION(base, size);
    block = PixelBlock{static_cast<uint8_t*>(base), size, 0, 0};
    return &block;
  }
  return nullptr;
}

}  // namespace

uint32_t* TakePixels(size_t count) {
  if (count == 0 || count > MaxPixelCount) return nullptr;
  const size_t bytes = count * sizeof(uint32_t);
  for (PixelBlock& block : PixelStore.blocks) {
    if (block.base == nullptr) continue;
    if (uint32_t* p = CutFrom(&block, bytes)) return p;
  }
  PixelBlock* fresh = OpenBlock(bytes);
  return fresh != nullptr ? CutFrom(fresh, bytes) : nullptr;
}

void GiveBackPixels(uint32_t* pixels, size_t count) {
  if (pixels == nullptr) return;
  uint8_t* p = reinterpret_cast<uint8_t*>(pixels);
  for (PixelBlock& block : PixelStore.blocks) {
    if (block.base == nullptr || p < block.base || p >= block.base + block.size) continue;
    ASAN_POISON_MEMORY_REGION(p, count * sizeof(uint32_t));
    if (--block.live == 0) {
      // The system's next mapping here must not inherit our poison.
      ASAN_UNPOISON_MEMORY_REGION(block.base, block.size);
      plat::FreeLargeBlock(block.base, block.size);
      block = PixelBlock{};
    }
    return;
  }
}

int32_t PixelBlocksHeld() {
  int32_t held = 0;
  for (const PixelBlock& block : PixelStore.blocks) held += block.base != nullptr ? 1 : 0;
  return held;
}
