// The chapter list of a cartoon series, and opening a cartoon known only by its id.
#include <algorithm>

#include "appstate/ValuesPasser.h"
#include "engine/core/Log.h"
#include "engine/http/Http.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "hub/AnimationChapter.h"
#include "hub/GameplayController.h"
#include "hub/MainMenuController.h"
#include "hub/Manager.h"

namespace velmora {
namespace {

constexpr int kAddressTimeoutSeconds = 20;
// A cartoon's address; longer answers are no address.
constexpr size_t kMaxAddressBytes = 8 * 1024;

// A screen that was not found or has been destroyed is passed over.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

}  // namespace

void MainMenuController::OnClickAnimation(int32_t id) { OnClickAnimation2(id); }

void MainMenuController::OnClickAnimation2(int32_t id) {
  engine::Transform* container = AnimationChapterObjectParent.get();
  RemoveEntries(container);
  const auto& items = JsonData.Animations;
  // Matches the record's id, not the animation_id that item entries bear as their object name;
  // with duplicates the first record wins.
  const auto found = std::find_if(items.begin(), items.end(), [id](const AnimationData& a) { return a.id == id; });
  if (found == items.end()) {
    engine::Debug::LogWarning("Menu: no catalogue item " + std::to_string(id) + " to list chapters of");
    return;
  }
  SetShown(GradeUI, false);
  SetShown(CategoriesAndGamesUI, true);
  SetShown(CategoriesScrollView, false);
  SetShown(GamesScrollView, true);
  // Lets BackBtn return from the chapters to the item list.
  CurrentUi = "GamesScrollView";

  // A reference into the catalogue is enough here, because the whole list is built without a wait
  // in which the catalogue could be replaced.
  const std::vector<AnimationChapterData>& chapters = found->AnimatioChapternData;
  if (!container || !chapterItemTemplate) {
    if (!chapters.empty()) engine::Debug::LogError("Menu: no chapter container or entry template");
    return;
  }
  for (size_t i = 0; i < chapters.size(); ++i) {
    engine::GameObject* entry = chapterItemTemplate(*container);
    // A skipped entry leaves a gap: the following chapters keep their own number and delay.
    if (!entry) continue;
    entry->SetName(std::to_string(chapters[i].id));
    if (AnimationChapter* chapter = entry->GetComponent<AnimationChapter>())
      chapter->init(chapters[i], static_cast<int32_t>(i + 1));
    PopIn(*entry, static_cast<int>(i));
  }
}

engine::Routine MainMenuController::GetInstanceAnimUrl(int32_t id) {
  // For id 7 the events are GetInstanceAnimUrl_7, then the same name with _success or _fail.
  const std::string event = "GetInstanceAnimUrl_" + std::to_string(id);
  SendMenuEvent(event);
  SetLoadingOverlay(false);
  SetLoader(true);
  engine::HttpOptions options;
  options.timeoutSeconds = kAddressTimeoutSeconds;
  options.maxBodyBytes = kMaxAddressBytes;
  const engine::HttpResult r =
      co_await engine::Http::Get(HostUrl + "/manage/animation/get/" + std::to_string(id), std::move(options));
  // The size is checked here as well as in the request options, so an overlong body is never
  // opened as an address.
  if (r.ok() && r.body.size() <= kMaxAddressBytes) {
    SendMenuEvent(event + "_success");
    const std::string campaign = values() ? values()->Campain : std::string();
    // The body is used as the address exactly as received, with the campaign text joined to its
    // end.
    if (GameplayController* runner = Manager::Runner()) runner->OpenHtmlGame(r.body + campaign);
    else engine::Debug::LogError("Menu: no web-game runner to open cartoon " + std::to_string(id));
    co_return;
  }
  // A successful answer gets here only by its size; other failures send just the event.
  if (r.ok()) engine::Debug::LogWarning("Menu: the address of cartoon " + std::to_string(id) + " is too long");
  SendMenuEvent(event + "_fail");
  ValuesPasser::LastAnimClick = 0;
  // Must be emptied before the scene loads again: ShowCatalogueTop opens a non-empty instanceUrl
  // instead of showing the catalogue.
  ValuesPasser::instanceUrl = std::string();
  // Loading the active scene by its own name starts the menu afresh, which also takes down the
  // loader shown above.
  engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name);
}

}  // namespace velmora
