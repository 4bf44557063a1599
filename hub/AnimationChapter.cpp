/*
 * Fills a chapter entry from its record and opens its page on a press. Show sets the label and
 * requests the icon; OnClick ends in the inherited OpenPage.
 */
#include "hub/AnimationChapter.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hub/ListEntry.h"
#include "hub/MainMenuController.h"
#include "hub/LazyIconEntryFields.h"
#include "hub/Registrations.h"

namespace velmora {

void AnimationChapter::Show() {
  parent_id = AnimationData_.animation_id;
  // A missing part counts as empty, but the space stays: title "Fox" without a number gives "Fox
  // ".
  if (engine::Text* label = title.get())
    label->text = std::string(AnimationData_.title.value_or(std::string_view())) + " " +
                  std::string(AnimationData_.number.value_or(std::string_view()));
  RequestIcon("chapter", std::string(AnimationData_.icon.value_or(std::string_view())));
}

void AnimationChapter::OnClick() {
  // Without a menu only the click sound is skipped; the page still opens.
  if (MainMenuController* menu = MainMenuController::Instance.get().get()) menu->playBtnClick();
  OpenPage();
}

}  // namespace velmora

void RegisterAnimationChapter(engine::scenefile::Registry& r) {
  using velmora::AnimationChapter;
  velmora::RegisterLazyIconEntry<AnimationChapter>(r, "AnimationChapter")
      .Field("parent_id", &AnimationChapter::parent_id);
}
