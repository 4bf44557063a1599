#pragma once
// After the last page: an end screen that offers to read the book again from page 1 or to choose a page in
// the page picker, and goes on to where the book always went (the next build index) otherwise. `panel` is
// hidden until the last page's next button shows it.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

class EndScreen : public engine::Component {
 public:
  engine::Ref<engine::GameObject> panel;
  std::string pagePickerScene = "MainMenuScene";

  void Show();
  void ReadFromStart();
  void ChoosePage();
  // Where the book went after its last page before: the next scene in the build list.
  void GoOn();

 private:
  bool Leave();
  bool leaving_ = false;  // one choice per showing
};
