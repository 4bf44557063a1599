#pragma once
// A screen-overlay canvas: the root of a UI tree, drawn over the scene and hit first by the pointer.
#include "engine/math/Vector.h"
#include "engine/object/Component.h"

namespace engine {

class Canvas : public Component {
 public:
  int sortingOrder = 0;

  // UI units per screen pixel come from a CanvasScaler on the same object (1 without one).
  float scaleFactor() const;
  // The canvas size in UI units.
  Vector2 size() const;
};

}  // namespace engine
