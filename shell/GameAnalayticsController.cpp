/*
 * Feeds two triggers, Start and the scene-change listener, into one static sender that needs no
 * component.
 */
#include "shell/GameAnalayticsController.h"

#include "engine/scene/SceneManager.h"
#include "platform/Services.h"
#include "engine/scenefile/Registry.h"
#include "shell/Registrations.h"

namespace shell {

void GameAnalayticsController::Start() {
  // No owner: the subscription stays after this scene is gone.
  engine::SceneManager::activeSceneChanged().Add(
      [](const engine::Scene&, const engine::Scene&) { SendChangeSceneEvent(); });
  // The listener hears only later changes, so the scene already active is reported here.
  SendChangeSceneEvent();
}

void GameAnalayticsController::SendChangeSceneEvent() {
  platform::ProgressionAnalytics& service = platform::Services::progressionAnalytics();
  // Runs before every event, so it is called again on each scene change.
  service.Initialize();
  service.ProgressionEvent(platform::ProgressionStatus::Start, engine::SceneManager::GetActiveScene().name);
}

void RegisterGameAnalayticsController(engine::scenefile::Registry& r) {
  r.Register<GameAnalayticsController>("GameAnalayticsController");
}

}  // namespace shell
