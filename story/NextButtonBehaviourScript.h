#pragma once
// A page's next button: hidden until the narration has played and the page's required prop events happened.
#include <cstdint>

#include "engine/media/AudioSource.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

class NextButtonBehaviourScript : public engine::Component {
 public:
  std::int32_t eventNeededCount = 1;  // 1 stands for the narration alone
  std::int32_t eventHappendCount = 0;
  engine::Ref<engine::AudioSource> au;  // holds the narration clip; the button's own source

  // One more required event happened.
  void IncreaseEventCount();
  // Shows the button (collider and sprite renderer on) once the count is reached exactly.
  void ShowButton();
  // Waits the narration's length plus 1 s, then counts it.
  engine::Routine EventCheck();

 protected:
  void Awake() override;
};
