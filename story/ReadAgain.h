#pragma once
// A story page's "read again" control: plays the page's narration and its props' idle motion again from
// their start. The next button's rules do not change: it counts the narration by its length from the page's
// start, not by playback, and no prop event fires again.
#include "engine/object/Component.h"

class ReadAgain : public engine::Component {
 public:
  void Replay();
};
