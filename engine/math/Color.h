/*
 * Holds an RGBA colour as four floats, opaque white by default.
 */
#pragma once

namespace engine {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  friend constexpr bool operator==(Color x, Color y) = default;
};

}  // namespace engine
