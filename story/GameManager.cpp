/*
 * Story buttons and props call into this controller by the method names registered at the bottom.
 * Navigation turns the active scene's build index or a given scene name into a scene load. For the
 * instant cartoon it first leaves an episode id and url in ValuesPasser and then loads the hub
 * scene. The drag spans several frames: Scene03_DragItem records the item, LateUpdate moves it
 * under the pointer, and the release ends either in the prop's animationEvent or in a return
 * tween.
 */
#include "story/GameManager.h"

#include <string>
#include <string_view>

#include "ads/KelvanePlugin.h"
#include "ads/VelmoraAdsController.h"
#include "cartoons/UniwebviewManager.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "hub/MainMenuController.h"
#include "appstate/ValuesPasser.h"
#include "platform/Services.h"
#include "shell/AnalyticsManager.h"
#include "story/ObjectBehaviourScript.h"
#include "story/Rate.h"
#include "engine/scenefile/Registry.h"
#include "story/Registrations.h"

using engine::SceneManager;
using engine::Vector3;

namespace {

// The page art is laid out for 16:10, whatever the screen.
constexpr float kPageAspect = 1.6f;
// Dropping the dragged item this close (world units, all three axes) to its target counts as a hit.
constexpr float kDropRadius = 2.0f;
// Length of the return move after a missed drop.
constexpr float kDragReturnSeconds = 0.5f;
constexpr std::string_view kHubScene = "VelmoraScene";
// Never loaded under this name: GotoLevel takes it as a request for an instant cartoon and swaps
// in kHubScene.
constexpr std::string_view kInstantCartoonScene = "VelmoraSceneInstance";

// Sends a button event when analytics is up; dropped silently otherwise.
void SendButtonEvent(std::string_view name) {
  shell::AnalyticsManager* analytics = shell::AnalyticsManager::instance.get().get();
  if (analytics && analytics->initialized) analytics->SendEvent(std::string(name));
}

}  // namespace

// Without a main camera only the aspect is skipped; time scale and sleep setting still apply.
void GameManager::Awake() {
  if (engine::Camera* camera = engine::Camera::main()) camera->SetAspect(kPageAspect);
  engine::Time::SetTimeScale(1.0f);  // a page left while paused must not start paused
  engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
}

// Both the scene name and the popup flag must match, so a flag still set on a story page holds
// nothing back there.
bool GameManager::ForwardNavigationBlocked() {
  const std::string& scene = SceneManager::GetActiveScene().name;
  return (scene == kHubScene || scene == "00") && Rate::IsShowed;
}

// The build list's order is the page order: from index 4 this loads 5. Only a press in the scene
// at index 1 is reported as the play button.
void GameManager::GotoNextLevel() {
  if (ForwardNavigationBlocked()) return;
  const int index = SceneManager::GetActiveScene().buildIndex;
  if (index == 1) SendButtonEvent("BTN_Play_click");
  SceneManager::LoadScene(index + 1);
}

// Going back and restarting do not ask ForwardNavigationBlocked, so the rating popup holds back
// neither.
void GameManager::GotoPreviousLevel() { SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex - 1); }

void GameManager::RestartScene() { SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex); }

void GameManager::GotoLevel(std::string LevelName) {
  if (ForwardNavigationBlocked()) return;
  // The event is chosen from the name as the button gave it. After the swap below, an instant
  // cartoon would be counted as BTN_Anim_click.
  if (LevelName == "MainMenuScene") SendButtonEvent("BTN_Story_click");
  else if (LevelName == kHubScene) SendButtonEvent("BTN_Anim_click");
  else if (LevelName == kInstantCartoonScene) SendButtonEvent("BTN_Instance_Anim_click");

  if (LevelName == kInstantCartoonScene) {
    // The user segment comes from the cartoon promotion; while none runs it reads as unset, which takes B.
    const std::string segment = advertising::VelmoraAdsController::CurrentSegment();
    // The match is exact, so any segment other than "A" takes B, with id 168 unless scene data
    // sets another.
    const bool a = segment == "A";
    // These statics carry the choice across the scene change, so they are written before
    // LoadScene.
    velmora::ValuesPasser::LastAnimClick = a ? instantEpisodeIdA : instantEpisodeIdB;
    velmora::ValuesPasser::instanceUrl = a ? instantEpisodeUrlA : instantEpisodeUrlB;
    LevelName = kHubScene;
  }
  SceneManager::LoadScene(LevelName);
}

void GameManager::QuitApplication() { platform::Services::system().Quit(); }

// Flips by the state in the hierarchy rather than by the object's own flag.
void GameManager::DisableAndEnableObject(engine::GameObject* thisObject) {
  if (!thisObject) {
    engine::Debug::LogWarning("DisableAndEnableObject: no object given");
    return;
  }
  thisObject->SetActive(!thisObject->activeInHierarchy());
}

// Story scenes carry no menu: the menu's popup is brought up in the menu scene, which returns here after.
void GameManager::RateUsButton() { velmora::MainMenuController::RequestStarRate(); }

void GameManager::showGiftVideo() {
  if (UniwebviewManager* cartoons = UniwebviewManager::instance.get().get()) cartoons->showRewardVideo();
}

// A page's control that asks the mediator, which lives in an earlier scene, for a rewarded video.
void GameManager::showRewardedVideo() {
  if (advertising::KelvanePlugin* mediator = advertising::KelvanePlugin::USE.get().get()) mediator->ShowVideo(true);
}

// Only arms the drag; LateUpdate does the moving. The pick-up position has to be read here, before
// the first move overwrites it. A second call while an item is held replaces it, and a null item
// leaves a running drag as it is.
void GameManager::Scene03_DragItem(engine::Transform* trans) {
  if (!trans) {
    engine::Debug::LogWarning("Scene03_DragItem: no item given");
    return;
  }
  // World units, as LateUpdate compares it with the item's world position.
  endPosForDrag = {-4.7f, -2.8f, 0.0f};
  basePosForDrag = trans->position();
  transformForDrag = trans;
}

void GameManager::LateUpdate() {
  engine::Transform* item = transformForDrag.get();
  if (!item) return;
  // A release is judged where the last held frame put the item, because the release branch does
  // not move it first.
  if (engine::Input::GetMouseButton(0)) {
    const engine::Camera* camera = engine::Camera::main();
    // The drag stays armed and goes on in a frame that has a camera.
    if (!camera) return;
    Vector3 p = camera->ScreenToWorldPoint(engine::Input::mousePosition());
    // Keeps the item in the target's plane. The camera's depth would otherwise add to the
    // three-axis drop distance.
    p.z = 0;
    item->SetPosition(p);
  } else if (engine::Input::GetMouseButtonUp(0)) {
    // Cleared before the event fires, so a listener may start the next drag without having it
    // wiped here.
    transformForDrag = nullptr;
    // Released at (-3.7, -2.3, 0) the item is about 1.12 from the target and hits; at (-2.0, -2.8,
    // 0) it is 2.7 away and misses.
    if (Vector3::Distance(item->position(), endPosForDrag) <= kDropRadius) {
      if (auto* prop = item->gameObject()->GetComponent<ObjectBehaviourScript>()) prop->animationEvent.Invoke();
      else engine::Debug::LogWarning("Scene03_DragItem: '" + item->gameObject()->name() + "' has no prop behaviour");
    } else {
      // The two flags mean: no jump back to the start afterwards, and show child 0 (and child 3 if
      // there is one) on arrival.
      StartRoutine(TranslationToPos(item, item->localPosition(), basePosForDrag, kDragReturnSeconds, false, true));
    }
  }
}

void RegisterGameManager(engine::scenefile::Registry& r) {
  using G = GameManager;
  // Scene data finds members by the quoted strings, so a changed string breaks the wiring while a
  // renamed member does not. The methods that return a Routine are not listed; they are started
  // from code.
  r.Register<G>("GameManager")
      .Field("instantEpisodeUrlA", &G::instantEpisodeUrlA)
      .Field("instantEpisodeIdA", &G::instantEpisodeIdA)
      .Field("instantEpisodeUrlB", &G::instantEpisodeUrlB)
      .Field("instantEpisodeIdB", &G::instantEpisodeIdB)
      .Method("GotoNextLevel", &G::GotoNextLevel)
      .Method("GotoPreviousLevel", &G::GotoPreviousLevel)
      .Method("RestartScene", &G::RestartScene)
      .Method("GotoLevel", &G::GotoLevel)
      .Method("QuitApplication", &G::QuitApplication)
      .Method("DisableAndEnableObject", &G::DisableAndEnableObject)
      .Method("RateUsButton", &G::RateUsButton)
      .Method("showGiftVideo", &G::showGiftVideo)
      .Method("showRewardedVideo", &G::showRewardedVideo)
      .Method("Rotate", &G::Rotate)
      .Method("ScaleZeroToOne", &G::ScaleZeroToOne)
      .Method("ScaleOneToZero", &G::ScaleOneToZero)
      .Method("ScaleZeroToOneX", &G::ScaleZeroToOneX)
      .Method("ScaleOneToZeroX", &G::ScaleOneToZeroX)
      .Method("ScaleZeroToOneY", &G::ScaleZeroToOneY)
      .Method("ScaleOneToZeroY", &G::ScaleOneToZeroY)
      .Method("Scene01_MoveBird", &G::Scene01_MoveBird)
      .Method("Scene01_MoveRabbit", &G::Scene01_MoveRabbit)
      .Method("Scene02_ScaleGrandma", &G::Scene02_ScaleGrandma)
      .Method("Scene03_RotateSpoon", &G::Scene03_RotateSpoon)
      .Method("Scene03_DragItem", &G::Scene03_DragItem)
      .Method("Scene03_ScaleBasket", &G::Scene03_ScaleBasket)
      .Method("Scene05_FrogJump", &G::Scene05_FrogJump)
      .Method("Scene06_GirlAnim", &G::Scene06_GirlAnim)
      .Method("Scene06_MoveWolf", &G::Scene06_MoveWolf)
      .Method("Scene14_GrandmaHands", &G::Scene14_GrandmaHands);
}
