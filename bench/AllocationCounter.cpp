#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Kept in its own file so that no call site sees these bodies: the compiler would otherwise pair the inlined
// free() with a new-expression and warn.
namespace {
std::atomic<long long> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace bench {
long long AllocationCount() { return gAllocations.load(); }
}  // namespace bench
