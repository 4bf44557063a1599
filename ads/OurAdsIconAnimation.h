#pragma once
// Makes a promotion icon rock about its z axis and pulse between about 0.95 and 1.05 of its size.
#include "engine/object/Component.h"

namespace advertising {

class OurAdsIconAnimation : public engine::Component {
 public:
  float currentScale = 1.1f;  // the scale being approached
  float rotateSpeed = 0.2f;   // degrees per frame

 protected:
  void Awake() override;
  void LateUpdate() override;
};

}  // namespace advertising
