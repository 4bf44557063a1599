#pragma once
// Components that take pointer presses, releases and clicks also derive from PointerHandler. A press goes to
// the object under the pointer (the top-most UI element, else the 2D collider under it); its release goes
// to the same object wherever the pointer is; a click follows the release only when it happens over it.
// On UI, an element without a handler passes the event to the nearest parent that has one.
#include "engine/math/Vector.h"

namespace engine {

struct PointerEvent {
  Vector2 position;  // screen pixels, origin at the bottom left
  int pointerId = 0;
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
};

}  // namespace engine
