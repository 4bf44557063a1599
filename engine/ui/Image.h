#pragma once
// A UI picture with a colour; its alpha is what fades animate.
#include "engine/math/Color.h"
#include "engine/object/Component.h"

namespace engine {

class Image : public Component {
 public:
  Color color = Color::white();

  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
};

}  // namespace engine
