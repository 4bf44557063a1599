#pragma once
// The engine's clocks for the current frame, in integer nanoseconds so that waits land on exact frames.
#include <cstdint>

namespace engine {

struct TimeState {
  int64_t frameCount = 0;       // 1 in the first frame
  int64_t deltaNs = 0;          // game time of this frame (scaled)
  int64_t timeNs = 0;           // game time since start (scaled)
  int64_t unscaledDeltaNs = 0;  // real time of this frame
  int64_t unscaledTimeNs = 0;   // real time since start
  float timeScale = 1.0f;
};

}  // namespace engine
