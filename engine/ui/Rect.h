#pragma once
#include "engine/math/Vector.h"

namespace engine {

// An axis-aligned rectangle; (x, y) is its bottom-left corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  Vector2 center() const { return {x + width / 2, y + height / 2}; }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
