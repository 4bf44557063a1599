#pragma once
// A seedable random source with draws defined here (not by the standard library's distributions), so a
// fixed seed gives the same draws on every platform.
#include <cstdint>

namespace engine {

class RandomSource {
 public:
  explicit RandomSource(uint64_t seed = 0x5eed) { Seed(seed); }
  void Seed(uint64_t seed);

  uint64_t NextBits();
  // Uniform in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Uniform in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  // Uniform in [0, 1].
  float Value();

 private:
  uint64_t state_[4];
};

// Facade over the current engine's source.
class Random {
 public:
  static void InitState(uint64_t seed);
  static int Range(int minInclusive, int maxExclusive);
  static float Range(float minInclusive, float maxInclusive);
  static float value();
};

}  // namespace engine
