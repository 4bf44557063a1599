// The menu's five-star rating popup.
#include <algorithm>

#include "appstate/PrefsKeys.h"
#include "engine/media/Resources.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hub/MainMenuController.h"
#include "platform/Services.h"

namespace velmora {
namespace {

// Shows the rating popup, lights the chosen number of stars and records a single vote.
// RequestStarRate works from other scenes too: it leaves two statics behind and loads the menu,
// whose Start takes them over. RateStarBtn only keeps the choice in starRate; RegisterRate acts on
// it and sets the preference that locks the stars from then on.
constexpr const char* kStarOff = "BaseClient/Sprites/Star/star icon off";
constexpr const char* kStarOn = "BaseClient/Sprites/Star/star icon on";
constexpr const char* kStorePage = "market://details?id=";
constexpr std::string_view kMenuSceneName = "VelmoraScene";

}  // namespace

void MainMenuController::ShowStarRate() {
  if (engine::GameObject* root = StarUI.get()) root->SetActive(true);
  engine::GameObject* box = StarUIpopup.get();
  if (!box) return;
  // A scale still running from an earlier opening would fight the new one over the box's size.
  engine::Tweens::Kill(*box);
  box->transform().SetLocalScale(engine::Vector3::zero());
  const engine::Ref<engine::GameObject> ref(box);
  engine::Tweens::Scale(*box, {1.2f, 1.2f, 1.2f}, 0.2f).OnComplete([ref] {
    if (engine::GameObject* b = ref.get()) engine::Tweens::Scale(*b, engine::Vector3::one(), 0.1f);
  });
}

void MainMenuController::HideStarRate() {
  if (engine::GameObject* root = StarUI.get()) root->SetActive(false);
  // On a rating visit, closing the popup also leaves the menu; Leave then prefers ratingReturn_
  // when it is not 0.
  if (ratingVisit_) Exit();
}

void MainMenuController::RequestStarRate() {
  if (MainMenuController* menu = Instance.get().get()) {
    menu->ShowStarRate();
    return;
  }
  // The popup belongs to the menu scene: bring it up there, and come back here when it closes.
  const engine::Scene active = engine::SceneManager::GetActiveScene();
  starRateRequested = true;
  // 0 means no return scene, and Leave passes over it. A request from build index 3 stores 3.
  starRateReturnScene = active.name == kMenuSceneName ? 0 : active.buildIndex;
  engine::SceneManager::LoadScene(kMenuSceneName);
}

void MainMenuController::RateStarBtn(int32_t id) {
  if (engine::Prefs::GetInt(prefs_keys::kVote, 0) != 0) return;
  if (!starOff_) starOff_ = engine::Resources::LoadSprite(kStarOff);
  if (!starOn_) starOn_ = engine::Resources::LoadSprite(kStarOn);
  starRate = id;
  // An id of 4 lights images 0 to 3. The clamp keeps the count within the images present, while
  // starRate keeps the id as given.
  const auto on = static_cast<size_t>(std::clamp<int32_t>(id, 0, static_cast<int32_t>(starRateImg.size())));
  for (size_t i = 0; i < starRateImg.size(); ++i)
    if (engine::Image* image = starRateImg[i].get()) image->sprite = i < on ? starOn_ : starOff_;
}

void MainMenuController::RegisterRate() {
  if (starRate <= 0) return;
  engine::Prefs::SetInt(prefs_keys::kVote, 1);
  engine::Prefs::Save();
  // Both outcomes have stored the vote by now. 4 and up closes the popup and opens the store page;
  // 1 to 3 keeps it open with the text in place of the vote box.
  if (starRate > 3) {
    if (engine::GameObject* root = StarUI.get()) root->SetActive(false);
    platform::Services::system().OpenURL(kStorePage + platform::Services::system().PackageId());
    return;
  }
  engine::GameObject* box = StarUIpopup.get();
  if (!box) return;
  if (engine::Transform* vote = box->transform().Find("votebox")) vote->gameObject()->SetActive(false);
  if (engine::Transform* bad = box->transform().Find("Badtxt"))
    if (auto* text = bad->gameObject()->GetComponent<engine::Text>()) text->SetEnabled(true);
}

}  // namespace velmora
