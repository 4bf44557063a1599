#pragma once
// Marks a scroll button for scene data; it takes presses so they stop here, and does nothing with them.
// No shipped scene has scroll buttons yet.
#include <string>

#include "engine/input/PointerHandler.h"
#include "engine/object/Component.h"

namespace shell {

class ScrollButtonController : public engine::Component, public engine::PointerHandler {
 public:
  std::string buttonName;
  bool isLeftButton = false;

  void OnPointerDown(const engine::PointerEvent&) override {}
};

}  // namespace shell
