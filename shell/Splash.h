#pragma once
// The start scene's splash: stays until the analytics facade is ready or has failed, with no time limit,
// then moves on to the story's home scene.
#include "engine/object/Component.h"
#include "engine/routine/Routine.h"

namespace shell {

class Splash : public engine::Component {
 public:
  // Loads build index 1 in the background.
  void GotoScene();

 protected:
  void Start() override;

 private:
  engine::Routine WaitForAnalytics();
};

}  // namespace shell
