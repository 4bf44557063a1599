/*
 * Publishes the scene's manager through a static reference in Awake, so code with no handle on it
 * can reach the gameplay controller through Runner.
 */
#include "hub/Manager.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/prefs/PrefsStore.h"
#include "hub/GameplayController.h"
#include "hub/MainMenuController.h"
#include "appstate/ValuesPasser.h"
#include "engine/scenefile/Registry.h"
#include "hub/Registrations.h"

namespace velmora {

engine::AppStatic<engine::Ref<Manager>> Manager::Instance;

void Manager::Awake() { Instance = engine::Ref<Manager>(this); }

void Manager::Start() {
  // Stored before the save below, so that anything this call leaves in the prefs is part of that
  // write.
  ValuesPasser::StoreFirstOpenDateIfMissing();
  engine::Prefs::Save();
  engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
  engine::Debug::SetEnabled(true);
}

// Null both before a manager has woken and when its gameplayController field is unset, so callers
// must check.
GameplayController* Manager::Runner() {
  Manager* manager = Instance.get().get();
  return manager ? manager->GetGameplayController() : nullptr;
}

}  // namespace velmora

void RegisterManager(engine::scenefile::Registry& r) {
  using velmora::Manager;
  r.Register<Manager>("Manager")
      .Field("mainMenuController", &Manager::mainMenuController)
      .Field("gameplayController", &Manager::gameplayController);
}
