#pragma once
// Moves to the story's home scene; bound to a control in scene data (no shipped scene carries one yet).
#include "engine/object/Component.h"

namespace shell {

class scenemanage : public engine::Component {
 public:
  // Loads build index 1 in the background.
  void nextScene();
};

}  // namespace shell
