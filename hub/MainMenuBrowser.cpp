// The category and item lists, the back control between the list pages, press feedback, popups and the
// level-up popup.
#include <algorithm>

#include "appstate/ValuesPasser.h"
#include "engine/core/Log.h"
#include "engine/media/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hub/AnimationItem.h"
#include "hub/CategoryListing.h"
#include "hub/MainMenuController.h"

namespace velmora {
namespace {

engine::Vector3 Uniform(float s) { return {s, s, s}; }

// A long list is built over several frames so that no frame carries all of it: entry i only appears after
// (i + 0.5) x 0.1 s, so entries made a few frames late look the same. The first ones are made at once.
constexpr size_t kEntriesAtOnce = 64;
// With 1000 items, 64 are made at once, then 256, 256, 256 and 168 over the next four frames.
constexpr size_t kEntriesPerFrame = 256;

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

// Grows `target` from 0 to `peak` in `up` seconds, then settles it to 1 in `settle` seconds.
void Pop(engine::GameObject& target, float peak, float up, float settle) {
  // A scale tween still running from an earlier showing would work against the new one.
  engine::Tweens::Kill(target);
  target.transform().SetLocalScale(engine::Vector3::zero());
  // The object may be destroyed while it grows, so the completion step holds a Ref and looks it up
  // again.
  const engine::Ref<engine::GameObject> ref(&target);
  engine::Tweens::Scale(target, Uniform(peak), up).OnComplete([ref, settle] {
    if (engine::GameObject* t = ref.get()) engine::Tweens::Scale(*t, engine::Vector3::one(), settle);
  });
}

}  // namespace

void MainMenuController::OnClickCategory(int32_t id) { OnClickCategory2(id); }

void MainMenuController::OnClickCategory2(int32_t id) {
  // Must come before the clearing: a routine still building the previous category would add its
  // entries to the new list.
  StopRoutine(laterEntries_);
  engine::Transform* container = AnimationObjectParent.get();
  RemoveEntries(container);
  // The pointers lead into JsonData.Animations and hold only until that list is replaced, which
  // catalogueGeneration_ counts.
  const std::vector<AnimationData*> items = CollectCategoryItems(JsonData.Animations, id);

  // Also ends the overlay that ShowCatalogueTop puts up just before it opens a preselected
  // category.
  SetLoadingOverlay(false);
  SetLoader(false);
  SetShown(GradeUI, false);
  SetShown(CategoriesAndGamesUI, true);
  SetShown(CategoriesScrollView, true);
  SetShown(GamesScrollView, false);
  CurrentUi = "CategoriesScrollView";
  if (container)
    if (auto* rt = container->gameObject()->GetComponent<engine::RectTransform>()) rt->anchoredPosition = {0, 0};

  if (!container || !animationItemTemplate) {
    if (!items.empty()) engine::Debug::LogError("Menu: no item container or entry template");
    return;
  }
  // The first item's address stands as the sample; it is empty when the item has none, and an
  // empty category leaves the earlier sample in place.
  if (!items.empty())
    if (ValuesPasser* v = values()) v->sampleUrl = items[0]->url.value_or(std::string());
  const size_t now = std::min(items.size(), kEntriesAtOnce);
  for (size_t i = 0; i < now; ++i) CreateItemEntry(*container, *items[i], i);
  // The current generation goes along, so the routine can tell later whether its pointers still
  // hold.
  if (now < items.size()) laterEntries_ = StartRoutine(CreateLaterItemEntries(items, now, catalogueGeneration_));
}

void MainMenuController::CreateItemEntry(engine::Transform& container, AnimationData& record, size_t i) {
  engine::GameObject* entry = animationItemTemplate(container);
  if (!entry) return;
  entry->SetName(std::to_string(record.animation_id));
  // The item's number counts from 1 while the pop-in delay counts from 0: the first entry gets
  // number 1 and delay step 0.
  if (AnimationItem* item = entry->GetComponent<AnimationItem>()) item->init(record, static_cast<int32_t>(i + 1));
  PopIn(*entry, static_cast<int>(i));
}

engine::Routine MainMenuController::CreateLaterItemEntries(std::vector<AnimationData*> items, size_t next,
                                                           uint64_t generation) {
  while (next < items.size()) {
    // Waits before the first batch too, since this frame has already carried the entries made at
    // once.
    co_await engine::NextFrame{};
    engine::Transform* container = AnimationObjectParent.get();
    // Checked after every wait and before any record is touched: the container may have gone or
    // the catalogue been replaced in between.
    if (!container || generation != catalogueGeneration_) co_return;
    const size_t end = std::min(items.size(), next + kEntriesPerFrame);
    for (; next < end; ++next) CreateItemEntry(*container, *items[next], next);
  }
}

// Steps back one page at a time, from chapters to items to categories and then out of the menu.
// CurrentUi alone tells which page is open, so each branch that changes the page must set it too.
void MainMenuController::BackBtn() {
  if (CurrentUi == "GamesScrollView") {
    SetShown(GradeUI, false);
    SetShown(GamesScrollView, false);
    SetShown(CategoriesAndGamesUI, true);
    SetShown(CategoriesScrollView, true);
    CurrentUi = "CategoriesScrollView";
  } else if (CurrentUi == "CategoriesScrollView" && values() && values()->SelectedCategory != 0) {
    // The catalogue opened this category at once and built no category page: back leaves the menu.
    Exit();
  } else if (CurrentUi == "CategoriesScrollView") {
    SetShown(GradeUI, true);
    SetShown(CategoriesAndGamesUI, false);
    SetShown(GamesScrollView, false);
    SetShown(CategoriesScrollView, false);
    CurrentUi = "GradeUI";
  } else {
    // Reached from the category page, and also before any list has set CurrentUi.
    Exit();
  }
}

void MainMenuController::onPointerDown(engine::GameObject* obj) {
  if (obj) engine::Tweens::Scale(*obj, Uniform(0.85f), 0.1f);
}

// Returns to scale 1 rather than to the scale before the press, so it suits objects that rest at
// 1.
void MainMenuController::onPointerUp(engine::GameObject* obj) {
  if (obj) engine::Tweens::Scale(*obj, engine::Vector3::one(), 0.1f);
}

void MainMenuController::ShowPopup(engine::GameObject* obj) {
  if (!obj) return;
  obj->SetActive(true);
  // Only the child named "Popup" grows; the rest of the object appears at full size at once.
  if (engine::Transform* popup = obj->transform().Find("Popup")) Pop(*popup->gameObject(), 1.15f, 0.2f, 0.1f);
}

void MainMenuController::ShowObj(engine::GameObject* obj) {
  if (!obj) return;
  obj->SetActive(true);
  Pop(*obj, 1.15f, 0.5f, 0.2f);
}

void MainMenuController::showLevelup() {
  const int32_t stage = values() ? values()->currentStageUnlock : 0;
  // Stages count from 1 and the array from 0: stage 10 reads element 9, and stage 0, also used
  // when there are no shared values, shows nothing.
  if (stage < 1 || stage > static_cast<int32_t>(currentStageTargetStars.size())) return;
  // A stage with no target stars has no level-up to announce, so neither sound nor popup follows.
  if (currentStageTargetStars[static_cast<size_t>(stage - 1)] == 0) return;
  if (engine::AudioSource* source = audioSource.get()) {
    source->clip = StageUpAudio;
    // Stopping first makes the sound start from its beginning when the source is already playing.
    source->Stop();
    source->Play();
  }
  engine::GameObject* popup = GameLevelupUI.get();
  ShowPopup(popup);
  if (!popup) return;
  if (engine::Transform* label = popup->transform().Find("Popup/LvlText"))
    if (auto* text = label->gameObject()->GetComponent<engine::Text>()) text->text = "Stage " + std::to_string(stage);
}

void MainMenuController::hidelLevelup() {
  engine::GameObject* popup = GameLevelupUI.get();
  if (!popup) return;
  if (engine::Transform* label = popup->transform().Find("Popup/LvlText")) ShowPopup(label->gameObject());
}

bool MainMenuController::SaveTextureToFile(const engine::Texture& texture, const std::string& fileName) {
  // The format is JPEG whatever extension the file name carries.
  return SaveTextureToDataFolder(texture, fileName, IconFormat::Jpeg);
}

}  // namespace velmora
