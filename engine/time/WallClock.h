#pragma once
// The wall clock the app reads for dates (never for frame time). The system clock, unless the engine was
// started with a fixed start instant: then it reads that instant plus the engine's unscaled time, so a run on
// the virtual clock sees the same dates every time.
#include <chrono>

namespace engine {

class WallClock {
 public:
  static std::chrono::system_clock::time_point Now();
};

}  // namespace engine
