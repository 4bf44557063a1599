/*
 * Float helpers for angle conversion, clamping, interpolation, wrapping and tolerant comparison.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;

inline float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Wraps v into [0, length).
inline float Repeat(float v, float length) {
  // Floor rounds down, so negatives wrap upwards: Repeat(-30, 360) is -30 + 360 = 330.
  float r = v - std::floor(v / length) * length;
  // A tiny negative `v` can round up to `length` itself, which is outside the range.
  return r >= length ? 0.0f : r;
}
inline bool Approximately(float a, float b) {
  // The tolerance grows with the larger value, about 0.001 at 1000, and never drops below 1e-7.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-7f);
}

}  // namespace engine::Mathf
