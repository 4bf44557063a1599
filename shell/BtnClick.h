#pragma once
// Pressed-button feedback: the control shrinks a little while held. Bound to the control's press and
// release events in scene data.
#include "engine/object/Component.h"

namespace shell {

class BtnClick : public engine::Component {
 public:
  void onPointerDown();
  void onPointerUp();
};

}  // namespace shell
