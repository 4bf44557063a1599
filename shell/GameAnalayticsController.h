#pragma once
// Sends the progression event of the active scene when its scene starts and on every later change of the
// active scene. The subscription is never removed, so a scene loaded twice subscribes twice.
#include "engine/object/Component.h"

namespace shell {

class GameAnalayticsController : public engine::Component {
 public:
  // Class-wide on purpose: the listener outlives the component that added it.
  static void SendChangeSceneEvent();

 protected:
  void Start() override;
};

}  // namespace shell
