#pragma once
// A spinner that turns a fixed angle per frame, whatever the frame rate. No shipped scene carries one yet.
#include "engine/object/Component.h"

namespace shell {

class Loading : public engine::Component {
 protected:
  void LateUpdate() override;
};

}  // namespace shell
