#pragma once
// Draws a sprite at its object's transform. Higher sortingOrder draws on top (and takes the pointer first).
#include <memory>

#include "engine/math/Color.h"
#include "engine/object/Component.h"

namespace engine {

class Sprite;

class SpriteRenderer : public Component {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::white();
  int sortingOrder = 0;
};

}  // namespace engine
