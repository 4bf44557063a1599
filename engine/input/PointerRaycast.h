#pragma once
// Which object a pointer at a screen position is over: the top-most UI graphic on an overlay canvas (passed
// up to the nearest parent with a pointer handler), else the top-most enabled 2D collider under it through
// the main camera.
#include "engine/math/Vector.h"

namespace engine {

class GameObject;

struct PointerHit {
  GameObject* target = nullptr;  // the object whose handlers get the event; none when nothing handles it
  bool blockedByUi = false;      // a UI graphic was hit (even without a handler, it hides the world below)
  GameObject* uiHit = nullptr;   // that graphic's object
};

PointerHit RaycastPointer(Vector2 screen);

}  // namespace engine
