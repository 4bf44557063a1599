#pragma once
// Holds the menu controller and the web-game runner of the menu scene, and sets the scene up when it
// starts: the first-open date, the landscape orientation and the debug log.
#include "engine/core/AppStatic.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace velmora {

class GameplayController;
class MainMenuController;

class Manager : public engine::Component {
 public:
  static engine::AppStatic<engine::Ref<Manager>> Instance;

  engine::Ref<MainMenuController> mainMenuController;
  engine::Ref<GameplayController> gameplayController;

  // For a component that reaches the menu through the manager; none in this app yet.
  MainMenuController* GetMainMenuController() const { return mainMenuController.get(); }
  GameplayController* GetGameplayController() const { return gameplayController.get(); }

  // The runner of the menu scene, when one runs.
  static GameplayController* Runner();

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace velmora
