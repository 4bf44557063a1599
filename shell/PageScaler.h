#pragma once
// Adapts its canvas to the screen's orientation: a 1920 x 1080 layout on landscape and square screens,
// 1080 x 1920 on portrait ones, matched halfway between width and height.
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/CanvasScaler.h"

namespace shell {

class PageScaler : public engine::Component {
 public:
  // Taken from its own object when the scene starts.
  engine::Ref<engine::CanvasScaler> ResolutionCanvas;

 protected:
  void Start() override;
};

}  // namespace shell
