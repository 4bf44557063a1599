#pragma once
// A chapter entry of a cartoon series' chapter list: title and number, icon (loaded lazily,
// hub/LazyIconEntry.h); pressing it opens the chapter's page.
#include "appstate/AnimationData.h"
#include "hub/LazyIconEntry.h"

namespace velmora {

class AnimationChapter : public LazyIconEntryOf<AnimationChapterData> {
 public:
  int32_t parent_id = 0;

  // Plays the click sound and opens the chapter.
  void OnClick() override;

 protected:
  void Show() override;
};

}  // namespace velmora
