#pragma once
// A clickable UI control: its click listeners run on a click while it is interactable.
#include "engine/event/SceneEvent.h"
#include "engine/input/PointerHandler.h"
#include "engine/object/Component.h"

namespace engine {

class Button : public Component, public PointerHandler {
 public:
  SceneEvent onClick;
  bool interactable = true;

  void OnPointerClick(const PointerEvent&) override {
    if (interactable && isActiveAndEnabled()) onClick.Invoke();
  }
};

}  // namespace engine
