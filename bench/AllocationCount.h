#pragma once
#include <cstddef>

// Heap allocations through operator new since the benchmarks started (AllocationCount.cpp
// replaces the global operator new and delete for the whole benchmark program).
namespace benchcount {
std::size_t Allocations();
}
