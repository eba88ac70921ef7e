#pragma once
// Heap allocations made by the benchmark binary so far: benchmarks report how many their measured step makes.
// The global operator new of this binary is replaced to count them (see AllocationCounter.cpp).
namespace bench {
long long AllocationCount();
}  // namespace bench
