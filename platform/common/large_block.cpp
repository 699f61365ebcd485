#include <sys/mman.h>

#include <cstdint>

#include "platform/plat_memory.h"

namespace plat {

namespace {

constexpr size_t HugePage = size_t{2} << 20;

size_t BlockSize(size_t bytes) { return (bytes + HugePage - 1) & ~(HugePage - 1); }

}  // namespace

void* AllocateLargeBlock(size_t bytes) {
  if (bytes == 0 || bytes > SIZE_MAX / 2 || !LargeBlocksOffered()) return nullptr;
  const size_t size = BlockSize(bytes);
  // One huge page more than needed, then the ends trimmed, so the block
  // starts on a huge-page boundary.
  void* raw = mmap(nullptr, size + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const uintptr_t rawStart = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t start = (rawStart + HugePage - 1) & ~(HugePage - 1);
  const size_t head = start - rawStart;
  if (head > 0) munmap(raw, head);
  if (HugePage - head > 0) munmap(reinterpret_cast<void*>(start + size), HugePage - head);
  // Only advice: without huge pages the block works the same, page by page.
  madvise(reinterpret_cast<void*>(start), size, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(start);
}

void FreeLargeBlock(void* block, size_t bytes) {
  if (block != nullptr && bytes > 0) munmap(block, BlockSize(bytes));
}

}  // namespace plat
