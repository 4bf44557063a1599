#pragma once
// An orthographic camera looking along +z. orthographicSize is half the view's height in world units; the
// width follows the aspect, which is the screen's unless set (SetAspect) and then stays so until reset.
#include <optional>

#include "engine/math/Vector.h"
#include "engine/object/Component.h"

namespace engine {

class Camera : public Component {
 public:
  float orthographicSize = 5.0f;

  // The first enabled camera on an active object tagged "MainCamera", or none.
  static Camera* main();

  float aspect() const;
  void SetAspect(float aspect) { aspect_ = aspect; }
  void ResetAspect() { aspect_.reset(); }

  // Screen pixels (origin bottom left; z is kept as the distance along the view) to world units, and back.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;

 private:
  std::optional<float> aspect_;
};

}  // namespace engine
