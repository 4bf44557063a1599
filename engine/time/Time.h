#pragma once
// Frame time of the running engine. Game time follows timeScale; unscaled time does not.
#include <cstdint>

namespace engine {

class Time {
 public:
  static float deltaTime();
  static double time();
  static float unscaledDeltaTime();
  static double unscaledTime();
  static int64_t frameCount();
  static float timeScale();
  // Takes effect from the next frame; negative values count as 0.
  static void SetTimeScale(float scale);
};

}  // namespace engine
