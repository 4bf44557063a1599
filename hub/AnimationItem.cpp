/*
 * Shows a catalogue item and routes a press on it. Show copies HaveChapter out of the record, and
 * OnClick later uses that copy to choose between the menu's chapter list and the item's own page.
 */
#include "hub/AnimationItem.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hub/ListEntry.h"
#include "hub/MainMenuController.h"
#include "appstate/ValuesPasser.h"
#include "hub/LazyIconEntryFields.h"
#include "hub/Registrations.h"

namespace velmora {

void AnimationItem::Show() {
  HaveChapter = AnimationData_.HaveChapter;
  if (engine::Text* label = title.get()) label->text = AnimationData_.title.value_or(std::string_view());
  RequestIcon("animation", std::string(AnimationData_.icon.value_or(std::string_view())));
}

void AnimationItem::OnClick() {
  // Set before the branch, so both routes and a press without a menu record the item.
  ValuesPasser::LastAnimClick = id;
  MainMenuController* menu = MainMenuController::Instance.get().get();
  if (menu) menu->playBtnClick();
  // An item with chapters never reaches OpenPage, even when there is no menu to show them.
  if (HaveChapter) {
    if (menu) menu->OnClickAnimation2(id);
    return;
  }
  OpenPage();
}

}  // namespace velmora

void RegisterAnimationItem(engine::scenefile::Registry& r) {
  using velmora::AnimationItem;
  velmora::RegisterLazyIconEntry<AnimationItem>(r, "AnimationItem")
      .Field("HaveChapter", &AnimationItem::HaveChapter);
}
