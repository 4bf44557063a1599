/*
 * Tests world points against box and circle shapes, and registers both types with their fields
 * under the names given here.
 */
#include "engine/physics2d/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/scenefile/EngineComponents.h"
#include "engine/scenefile/Registry.h"

namespace engine {

bool BoxCollider2D::OverlapPoint(Vector2 world) const {
  const Transform& t = *transform();
  // Project onto the plane of the transform, then test in its local units.
  Vector3 p = t.InverseTransformPoint({world.x, world.y, t.position().z});
  const float dx = p.x - offset.x, dy = p.y - offset.y;
  // Points on the edge count as inside. With size 1 by 1 and no offset, local x and y from -0.5 to
  // 0.5 pass.
  return std::fabs(dx) <= size.x / 2 && std::fabs(dy) <= size.y / 2;
}

bool CircleCollider2D::OverlapPoint(Vector2 world) const {
  const Transform& t = *transform();
  const Vector3 c = t.TransformPoint({offset.x, offset.y, 0});
  const Vector3 s = t.lossyScale();
  // Absolute values keep a mirrored transform from giving a negative radius: radius 0.5 at scale
  // (2, -3) becomes 1.5.
  const float r = radius * std::max(std::fabs(s.x), std::fabs(s.y));
  return std::hypot(world.x - c.x, world.y - c.y) <= r;
}

}  // namespace engine

void engine::RegisterColliders(scenefile::Registry& r) {
  r.Register<BoxCollider2D>("BoxCollider2D")
      .Base<Collider2D>("Collider2D")
      .Field("offset", &BoxCollider2D::offset)
      .Field("size", &BoxCollider2D::size);
  r.Register<CircleCollider2D>("CircleCollider2D")
      .Base<Collider2D>("Collider2D")
      .Field("offset", &CircleCollider2D::offset)
      .Field("radius", &CircleCollider2D::radius);
}
