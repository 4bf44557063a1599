#include "hub/AnimationChapter.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hub/ListEntry.h"
#include "hub/MainMenuController.h"
#include "engine/scenefile/Registry.h"
#include "hub/Registrations.h"

namespace velmora {

void AnimationChapter::init(AnimationChapterData chapter, int32_t entryIndex) {
  index = entryIndex;
  AnimationData_ = std::move(chapter);
  id = AnimationData_.id;
  parent_id = AnimationData_.animation_id;
  url = AnimationData_.url.value_or(std::string());
  if (engine::Text* label = title.get())
    label->text = AnimationData_.title.value_or(std::string()) + " " + AnimationData_.number.value_or(std::string());
  RequestIcon("chapter", AnimationData_.icon.value_or(std::string()));
}

void AnimationChapter::OnClick() {
  if (MainMenuController* menu = MainMenuController::Instance.get().get()) menu->playBtnClick();
  OpenPage();
}

}  // namespace velmora

void RegisterAnimationChapter(engine::scenefile::Registry& r) {
  using velmora::AnimationChapter;
  r.Register<AnimationChapter>("AnimationChapter")
      .Field("index", &AnimationChapter::index)
      .Field("reach", &AnimationChapter::reach)
      .Field("id", &AnimationChapter::id)
      .Field("parent_id", &AnimationChapter::parent_id)
      .Field("title", &AnimationChapter::title)
      .Field("CategoryIcon", &AnimationChapter::CategoryIcon)
      .Field("url", &AnimationChapter::url)
      .Field("ready", &AnimationChapter::ready)
      .Method("OnClick", &AnimationChapter::OnClick);
}
