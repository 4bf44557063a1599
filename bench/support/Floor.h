#pragma once
// A figure and its floor timed in the same iterations of one benchmark, so the ratio compares work done under
// the same machine load. The figure is the benchmark's own time (manual timing); the floor and the ratio are
// counters beside it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace bench_support {

class FigureAndFloor {
 public:
  using Clock = std::chrono::steady_clock;

  // Times one run of the figure's work; the iteration's manual time.
  template <class F>
  void Figure(benchmark::State& state, F&& f) {
    const auto start = Clock::now();
    f();
    const double s = std::chrono::duration<double>(Clock::now() - start).count();
    figure_ += s;
    state.SetIterationTime(s);
  }
  template <class F>
  void Floor(F&& f) {
    const auto start = Clock::now();
    f();
    floor_ += std::chrono::duration<double>(Clock::now() - start).count();
  }
  // floor_us (or _ms), the mean of the floor per iteration, and ratio, figure over floor.
  void Report(benchmark::State& state, double unitsPerSecond = 1e6, const char* floorName = "floor_us") const {
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters[floorName] = floor_ / n * unitsPerSecond;
    state.counters["ratio"] = floor_ > 0 ? figure_ / floor_ : 0;
  }

 private:
  double figure_ = 0, floor_ = 0;
};

}  // namespace bench_support
