#pragma once
// The start menu's "go on" control beside Play: shown only when a story page past the first was saved, it
// opens that page. Play still starts from page 1.
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

class ContinueButton : public engine::Component {
 public:
  engine::Ref<engine::GameObject> control;  // the menu's control, hidden while there is nothing to go on with
  void Continue();

 protected:
  void Start() override;
};
