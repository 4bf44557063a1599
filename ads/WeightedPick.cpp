#include "ads/WeightedPick.h"

#include "engine/Engine.h"

namespace advertising::pick {

uint64_t DrawBelow(engine::RandomSource& random, uint64_t bound) {
  if (bound <= 1) return 0;
  // Rejection keeps every value equally likely: bits above the largest multiple of bound are drawn again.
  const uint64_t limit = UINT64_MAX - (UINT64_MAX % bound);
  uint64_t bits;
  do bits = random.NextBits();
  while (bits >= limit);
  return bits % bound;
}

engine::RandomSource& EngineRandom() { return engine::Engine::Current().random(); }

}  // namespace advertising::pick
