/*
 * Converts points between screen pixels and world units for an orthographic view. Both directions
 * pass through camera space, where the view reaches orthographicSize up and down and that times
 * aspect() sideways, so they must use the same half sizes to undo each other.
 */
#include "engine/render/Camera.h"

#include "engine/core/Screen.h"
#include "engine/object/FindObjects.h"
#include "engine/object/GameObject.h"
#include "engine/scenefile/EngineComponents.h"
#include "engine/scenefile/Registry.h"

namespace engine {

Camera* Camera::main() {
  for (Camera* c : FindObjectsOfType<Camera>())
    if (c->enabled() && c->gameObject()->CompareTag("MainCamera")) return c;
  return nullptr;
}

float Camera::aspect() const {
  if (aspect_) return *aspect_;
  return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const float halfH = orthographicSize, halfW = orthographicSize * aspect();
  // Maps 0..width to -1..1. At size 5 on an 800x600 screen, x = 800 gives nx = 1 and a local x of
  // about 6.67.
  const float nx = screen.x / static_cast<float>(Screen::width()) * 2 - 1;
  const float ny = screen.y / static_cast<float>(Screen::height()) * 2 - 1;
  const Vector3 local{nx * halfW, ny * halfH, screen.z};
  return transform()->position() + transform()->rotation() * local;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  // Undoes ScreenToWorldPoint in reverse order: position first, then rotation.
  const Vector3 local = Quaternion::Inverse(transform()->rotation()) * (world - transform()->position());
  const float halfH = orthographicSize, halfW = orthographicSize * aspect();
  return {(local.x / halfW + 1) / 2 * static_cast<float>(Screen::width()),
          (local.y / halfH + 1) / 2 * static_cast<float>(Screen::height()), local.z};
}

}  // namespace engine

void engine::RegisterCamera(scenefile::Registry& r) {
  r.Register<Camera>("Camera").Field("orthographicSize", &Camera::orthographicSize);
}
