/*
 * Generates reproducible pseudo-random numbers. Seed expands one number into the four state words,
 * NextBits steps that state, and the integer and float draws are built on NextBits. The Random
 * functions forward to the current engine's source, so their callers share one sequence and an
 * extra draw shifts the results of later ones.
 */
#include "engine/core/RandomSource.h"

#include "engine/Engine.h"

namespace engine {
namespace {

// Advances x itself, so repeated calls give different words. The mixing is one-to-one, so four
// calls in a row cannot all give zero, a state the generator could never leave.
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// Wide enough for the full product of two 64-bit numbers.
__extension__ using Wide = unsigned __int128;

// k must be 1 to 63; with 0 the right shift would be by 64, which is undefined.
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void RandomSource::Seed(uint64_t seed) {
  // The by-value parameter serves as SplitMix's running counter.
  for (auto& s : state_) s = SplitMix(seed);
}

// xoshiro256**
uint64_t RandomSource::NextBits() {
  const uint64_t result = Rotl(state_[1] * 5, 7) * 9;
  // Saved now because state_[1] changes before t is used.
  const uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = Rotl(state_[3], 45);
  return result;
}

int RandomSource::Range(int minInclusive, int maxExclusive) {
  // An empty range returns without drawing, so the sequence does not advance.
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened first, since the difference of two ints can overflow an int. Range(-5, 5) gives span
  // 10.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Lemire's multiply-and-reject: unbiased for every span.
  Wide m = static_cast<Wide>(NextBits()) * span;
  uint64_t low = static_cast<uint64_t>(m);
  // The threshold is below span, so this cheap test skips the division for most draws. For span 10
  // the threshold is 2^64 mod 10 = 6, and draws with low 0 to 5 are repeated; for a power of two
  // it is 0.
  if (low < span) {
    const uint64_t threshold = (0 - span) % span;
    while (low < threshold) {
      m = static_cast<Wide>(NextBits()) * span;
      low = static_cast<uint64_t>(m);
    }
  }
  // The high half is bits * span / 2^64 rounded down, 0 to 9 for span 10, so Range(-5, 5) returns
  // -5 to 4.
  return static_cast<int>(minInclusive + static_cast<int64_t>(m >> 64));
}

float RandomSource::Value() {
  // 24 bits over [0, 2^24]: both ends reachable, as an inclusive range needs.
  const uint64_t n = NextBits() % ((1ULL << 24) + 1);
  // Both numbers are exact as floats: n = 2^23 gives 0.5 and n = 2^24 gives 1.
  return static_cast<float>(n) / static_cast<float>(1 << 24);
}

float RandomSource::Range(float minInclusive, float maxInclusive) {
  // Reversed bounds work too: from 4 to 2 with a Value of 0.5 gives 3.
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

void Random::InitState(uint64_t seed) { Engine::Current().random().Seed(seed); }
int Random::Range(int minInclusive, int maxExclusive) {
  return Engine::Current().random().Range(minInclusive, maxExclusive);
}
float Random::Range(float minInclusive, float maxInclusive) {
  return Engine::Current().random().Range(minInclusive, maxInclusive);
}
float Random::value() { return Engine::Current().random().Value(); }

}  // namespace engine
