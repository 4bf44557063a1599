#pragma once
// Base of the visible UI elements. Only graphics take part in pointer hit tests (when raycastTarget is on).
#include "engine/math/Color.h"
#include "engine/object/Component.h"

namespace engine {

class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
};

}  // namespace engine
