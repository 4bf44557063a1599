#pragma once
// The hub's loading overlay: shows or hides itself and turns its image at a rate in degrees per second.
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Image.h"

namespace shell {

class LoadingUIController : public engine::Component {
 public:
  engine::Ref<engine::Image> loadingImage;
  float loadingRotateSpeed = 0.0f;  // degrees per second

  // Hidden.
  void Initialize();
  // Activates or deactivates its own object and enables or disables the image to match.
  void SetAvtive(bool value);

 protected:
  void Update() override;
};

}  // namespace shell
