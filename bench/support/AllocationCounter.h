#pragma once
// Counts the calls to the global operator new made by the calling thread, in the benchmark programs that link
// bench/support/AllocationCounter.cpp (which replaces operator new). Steady frames should count none.
#include <cstdint>

namespace bench_support {

std::uint64_t ThreadAllocations();

}  // namespace bench_support
