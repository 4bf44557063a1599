#include "hub/AnimationItem.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hub/ListEntry.h"
#include "hub/MainMenuController.h"
#include "hub/ValuesPasser.h"
#include "engine/scenefile/Registry.h"
#include "hub/Registrations.h"

namespace velmora {

void AnimationItem::init(AnimationData item, int32_t entryIndex) {
  index = entryIndex;
  AnimationData_ = std::move(item);
  id = AnimationData_.id;
  HaveChapter = AnimationData_.HaveChapter;
  url = AnimationData_.url.value_or(std::string());
  if (engine::Text* label = title.get()) label->text = AnimationData_.title.value_or(std::string());
  RequestIcon("animation", AnimationData_.icon.value_or(std::string()));
}

void AnimationItem::OnClick() {
  ValuesPasser::LastAnimClick = id;
  MainMenuController* menu = MainMenuController::Instance.get().get();
  if (menu) menu->playBtnClick();
  if (HaveChapter) {
    if (menu) menu->OnClickAnimation2(id);
    return;
  }
  OpenPage();
}

}  // namespace velmora

void RegisterAnimationItem(engine::scenefile::Registry& r) {
  using velmora::AnimationItem;
  r.Register<AnimationItem>("AnimationItem")
      .Field("index", &AnimationItem::index)
      .Field("reach", &AnimationItem::reach)
      .Field("id", &AnimationItem::id)
      .Field("title", &AnimationItem::title)
      .Field("CategoryIcon", &AnimationItem::CategoryIcon)
      .Field("HaveChapter", &AnimationItem::HaveChapter)
      .Field("url", &AnimationItem::url)
      .Field("ready", &AnimationItem::ready)
      .Method("OnClick", &AnimationItem::OnClick);
}
