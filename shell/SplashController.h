#pragma once
// A timed splash: the picture fades in after a second and the menu scene replaces it 2.1 s after the start,
// shortly before the fade would end. For a start scene that carries it in place of Splash; none shipped does.
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Image.h"

namespace shell {

class SplashController : public engine::Component {
 public:
  engine::Ref<engine::Image> splashImage;

 protected:
  void Start() override;

 private:
  engine::Routine ShowSplash();
};

}  // namespace shell
