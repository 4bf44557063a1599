#pragma once
// Press, release and click of its object as scene events, for controls whose behaviour is bound in scene
// data (pressed-button feedback, for one).
#include "engine/event/SceneEvent.h"
#include "engine/input/PointerHandler.h"
#include "engine/object/Component.h"

namespace engine {

class EventTrigger : public Component, public PointerHandler {
 public:
  SceneEvent pointerDown;
  SceneEvent pointerUp;
  SceneEvent pointerClick;

  void OnPointerDown(const PointerEvent&) override {
    if (isActiveAndEnabled()) pointerDown.Invoke();
  }
  void OnPointerUp(const PointerEvent&) override {
    if (isActiveAndEnabled()) pointerUp.Invoke();
  }
  void OnPointerClick(const PointerEvent&) override {
    if (isActiveAndEnabled()) pointerClick.Invoke();
  }
};

}  // namespace engine
