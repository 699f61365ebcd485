// Linked into a copy of the headless runner: counts every operator new made
// once the main loop has run SHOOTER_COUNT_FROM frames (default 1) and says
// how many there were when the program ends. Not a timing: a count.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "platform/headless/headless.h"

namespace {

// Total of counted allocations. The first one to be counted sees the old value 0 from fetch_add,
// and only that call records FirstFrame.
std::atomic<unsigned long> Counted{0};
// FirstFrame and LastFrame stay at -1 when nothing is counted, so the report then reads "frames -1
// to -1".
std::atomic<int> FirstFrame{-1};
std::atomic<int> LastFrame{-1};
int FromFrame = -1;  // read at the first allocation after start-up

// Reads the environment only on the first call. A missing variable gives 1, and a value below 1 is
// raised to 1, including text that atoi turns into 0. For example, "0" becomes 1 and "5" stays 5.
void Count() {
  if (FromFrame < 0) {
    const char* from = std::getenv("SHOOTER_COUNT_FROM");
    FromFrame = from != nullptr ? std::atoi(from) : 1;
    if (FromFrame < 1) FromFrame = 1;
  }
  const int frame = plat::headless::FramesRun();
  // Allocations made while FramesRun() is below FromFrame are not counted. With "5", allocations
  // while it reports 0 to 4 are skipped.
  if (frame < FromFrame) return;
  if (Counted.fetch_add(1) == 0) FirstFrame = frame;
  LastFrame = frame;
}

void* Allocate(std::size_t size) {
  Count();
  // A size of 0 is turned into 1 so that malloc returns a distinct pointer. A failed malloc throws
  // bad_alloc, as the throwing forms of new must.
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  Count();
  void* p = nullptr;
  // posix_memalign needs an alignment that is a multiple of sizeof(void*), so smaller requests are
  // raised to it. For example, 4 becomes 8 where pointers are 8 bytes.
  const std::size_t a = static_cast<std::size_t>(align) < sizeof(void*) ? sizeof(void*) : static_cast<std::size_t>(align);
  if (posix_memalign(&p, a, size == 0 ? 1 : size) != 0) throw std::bad_alloc();
  return p;
}

// A static whose destructor prints the count to stderr as the program ends.
struct Report {
  ~Report() {
    std::fprintf(stderr, "allocations from frame %d on: %lu (frames %d to %d)\n", FromFrame < 0 ? 1 : FromFrame,
                 Counted.load(), FirstFrame.load(), LastFrame.load());
  }
} TheReport;

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// The nothrow form turns a bad_alloc from Allocate into nullptr.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
// The array nothrow form forwards to the scalar nothrow form, so each call is counted once.
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }

// Every delete form calls free, because both malloc and posix_memalign memory is released by it.
// The size and alignment arguments are ignored.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
