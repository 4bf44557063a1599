#pragma once
// Alpha applied to a whole UI subtree.
#include "engine/object/Component.h"

namespace engine {

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
};

}  // namespace engine
