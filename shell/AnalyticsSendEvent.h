#pragma once
// Reports its scene as a screen view when the scene starts.
#include "engine/object/Component.h"

namespace shell {

class AnalyticsSendEvent : public engine::Component {
 protected:
  void Start() override;
};

}  // namespace shell
