#pragma once
// 2D shapes that take the pointer. Shapes are in the object's local units (offset from its position).
#include "engine/math/Vector.h"
#include "engine/object/Component.h"

namespace engine {

class Collider2D : public Component {
 public:
  Vector2 offset{0, 0};
  // Whether a world point (x, y; z ignored) lies inside the shape.
  virtual bool OverlapPoint(Vector2 world) const = 0;
};

// A box turning and scaling with its transform.
class BoxCollider2D : public Collider2D {
 public:
  Vector2 size{1, 1};
  bool OverlapPoint(Vector2 world) const override;
};

// A circle whose radius scales with the larger of the transform's x and y scale.
class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;
  bool OverlapPoint(Vector2 world) const override;
};

}  // namespace engine
