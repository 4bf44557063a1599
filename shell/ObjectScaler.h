#pragma once
// Endless pulsing of a decoration: out to `Scale` in 0.4 s and back, for ever.
#include "engine/object/Component.h"

namespace shell {

class ObjectScaler : public engine::Component {
 public:
  float Scale = 0.0f;  // set by the scene

 protected:
  void Start() override;
};

}  // namespace shell
