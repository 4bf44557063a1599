#include "story/PauseMenuController.h"

#include "ads/KelvanePlugin.h"
#include "engine/core/Log.h"
#include "engine/object/Transform.h"
#include "engine/scene/SceneManager.h"
#include "story/SmoothStep.h"
#include "engine/scenefile/Registry.h"
#include "story/Registrations.h"

using engine::SceneManager;
using engine::Vector3;

void PauseMenuController::RestartScene() { SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex); }

void PauseMenuController::RestartGame() {
  // The story's home page sits right after the splash in the build list.
  SceneManager::LoadScene(1);
  if (advertising::KelvanePlugin* ads = advertising::KelvanePlugin::USE.get().get()) ads->ShowFullScreenBanner();
}

void PauseMenuController::PauseMenuClicked(engine::Transform* thisTransform) {
  if (!thisTransform) {
    engine::Debug::LogWarning("PauseMenuClicked: no panel given");
    return;
  }
  const Vector3 p = thisTransform->position();
  Vector3 target;
  if (Vector3::Distance(p, kClosedPosition) <= kRestTolerance) target = kOpenPosition;
  else if (Vector3::Distance(p, kOpenPosition) <= kRestTolerance) target = kClosedPosition;
  else return;  // still sliding
  // The panel is a root object, so its world position doubles as the local start of the move.
  StartRoutine(story::SmoothStepMove(thisTransform, p, target, kSlideSeconds));
}

void RegisterPauseMenuController(engine::scenefile::Registry& r) {
  r.Register<PauseMenuController>("PauseMenuController")
      .Method("RestartScene", &PauseMenuController::RestartScene)
      .Method("RestartGame", &PauseMenuController::RestartGame)
      .Method("PauseMenuClicked", &PauseMenuController::PauseMenuClicked);
}
