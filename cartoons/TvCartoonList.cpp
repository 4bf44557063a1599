#include "cartoons/TvCartoonList.h"

#include <algorithm>
#include <string>
#include <vector>

#include "appstate/ValuesPasser.h"
#include "cartoons/Registrations.h"
#include "cartoons/TvVideoManager.h"
#include "cartoons/UniwebviewManager.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scenefile/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/PersianDigits.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
// The TV list comes from the toons host; the list shows no more than this whatever maxEntries says.
constexpr std::size_t kMostEntries = 24;
}  // namespace

// The TV list only grows (its fetches append), so the entries follow its length.
void TvCartoonList::Update() {
  const UniwebviewManager* cartoons = UniwebviewManager::instance.get().get();
  const std::size_t limit = std::min(static_cast<std::size_t>(std::max(maxEntries, 0)), kMostEntries);
  const std::size_t wanted = cartoons ? std::min(cartoons->tvtoonslist.size(), limit) : 0;
  if (wanted != built_) Rebuild(wanted);
}

void TvCartoonList::Rebuild(std::size_t count) {
  engine::Transform* container = content.get();
  built_ = count;
  if (!container || !entryTemplate) {
    if (count > 0) engine::Debug::LogError("Cartoon list: no container or entry template");
    return;
  }
  const std::vector<engine::Transform*> old = container->children();
  for (engine::Transform* child : old) engine::DestroyImmediate(child->gameObject());
  for (std::size_t i = 0; i < count; ++i) {
    engine::GameObject* entry = entryTemplate(*container);
    if (!entry) continue;
    entry->SetName(std::to_string(i));
    if (engine::Transform* label = entry->transform().Find("Label"))
      if (auto* text = label->gameObject()->GetComponent<engine::Text>()) text->text = engine::PersianDigits(static_cast<int64_t>(i + 1));
    if (auto* button = entry->GetComponent<engine::Button>()) {
      const auto index = static_cast<int32_t>(i);
      button->onClick.AddListener([this, index] { Open(index); });
    }
  }
  // The row is as wide as its entries, so it stays centred on its anchor whatever their number.
  auto* row = container->gameObject()->GetComponent<engine::RectTransform>();
  auto* layout = container->gameObject()->GetComponent<engine::HorizontalLayoutGroup>();
  if (row && layout && count > 0) {
    const auto* first = container->children().front()->gameObject()->GetComponent<engine::RectTransform>();
    const float width = first ? first->sizeDelta.x : 0;
    row->sizeDelta.x = layout->paddingLeft + static_cast<float>(count) * width + static_cast<float>(count - 1) * layout->spacing;
    layout->Arrange();
  }
}

void TvCartoonList::Open(int32_t index) {
  UniwebviewManager* cartoons = UniwebviewManager::instance.get().get();
  if (!cartoons || index < 0 || static_cast<std::size_t>(index) >= cartoons->tvtoonslist.size()) return;
  const tvtoons& clip = cartoons->tvtoonslist[static_cast<std::size_t>(index)];
  // As the mini TV does: the hub opens the address at once and comes back to this scene when left.
  velmora::ValuesPasser::LastAnimClick = clip.id;
  velmora::ValuesPasser::TvUrl = clip.link;
  velmora::ValuesPasser::instanceUrl = clip.link;
  cartoons->lastSceneIndex = engine::SceneManager::GetActiveScene().buildIndex;
  engine::SceneManager::LoadScene("VelmoraScene");
}

void TvCartoonList::PlayTv() {
  if (TvVideoManager* tv = TvVideoManager::instance.get().get()) tv->ShowVideo();
  else engine::Debug::LogWarning("Cartoon list: no mini TV to play on");
}

void RegisterTvCartoonList(engine::scenefile::Registry& r) {
  using T = TvCartoonList;
  r.Register<T>("TvCartoonList")
      .Field("content", &T::content)
      .Field("entryTemplate", &T::entryTemplate)
      .Field("maxEntries", &T::maxEntries)
      .Method("PlayTv", &T::PlayTv);
}
