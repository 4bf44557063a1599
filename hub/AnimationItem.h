#pragma once
// An item entry of a category's item list; its icon loads lazily (hub/LazyIconEntry.h).
#include "appstate/AnimationData.h"
#include "hub/LazyIconEntry.h"

namespace velmora {

class AnimationItem : public LazyIconEntryOf<AnimationData> {
 public:
  bool HaveChapter = false;

  // Chooses the item: its chapter list, or its page.
  void OnClick() override;

 protected:
  void Show() override;
};

}  // namespace velmora
