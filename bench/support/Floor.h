#pragma once
// A figure and its floor timed in the same iterations of one benchmark, so the ratio compares work done under
// the same machine load. Both are the calling thread's CPU time (the main thread's work, which is what a
// frame costs; on a shared machine wall time would also count the time the thread was not running). The
// figure is the benchmark's own time (manual timing); the floor, the ratio and the figure's allocations per
// iteration (bench/support/AllocationCounter.cpp must be linked) are counters beside it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

#include "bench/support/AllocationCounter.h"

namespace bench_support {

class FigureAndFloor {
 public:
  // CPU seconds of the calling thread.
  static double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  }

  // Times one run of the figure's work; the iteration's manual time.
  template <class F>
  void Figure(benchmark::State& state, F&& f) {
    const std::uint64_t allocations = ThreadAllocations();
    const double start = ThreadSeconds();
    f();
    const double s = ThreadSeconds() - start;
    allocations_ += ThreadAllocations() - allocations;
    figure_ += s;
    state.SetIterationTime(s);
  }
  template <class F>
  void Floor(F&& f) {
    const double start = ThreadSeconds();
    f();
    floor_ += ThreadSeconds() - start;
  }
  // floor_us (or _ms), the mean of the floor per iteration, and ratio, figure over floor.
  void Report(benchmark::State& state, double unitsPerSecond = 1e6, const char* floorName = "floor_us") const {
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters[floorName] = floor_ / n * unitsPerSecond;
    state.counters["ratio"] = floor_ > 0 ? figure_ / floor_ : 0;
    state.counters["allocs_per_iteration"] = static_cast<double>(allocations_) / n;
  }

 // Seconds of the figure over every iteration.
  double figureSeconds() const { return figure_; }

 private:
  double figure_ = 0, floor_ = 0;
  std::uint64_t allocations_ = 0;
};

}  // namespace bench_support
