#include "tests/support/MenuScene.h"

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "app/SubsystemLinks.h"
#include "appstate/ValuesPasser.h"
#include "backend/ServerConnectionController.h"
#include "engine/Engine.h"
#include "engine/media/Resources.h"
#include "engine/object/World.h"
#include "engine/scenefile/EngineComponents.h"
#include "engine/scenefile/Registry.h"
#include "engine/scenefile/SceneFile.h"
#include "hub/GameplayController.h"
#include "hub/MainMenuController.h"
#include "hub/Manager.h"
#include "hub/Registrations.h"
#include "shell/Registrations.h"

namespace testing_support {
namespace {

using engine::GameObject;

const std::filesystem::path kAssets = STORYBOOK_ASSETS;

// Scene-file assets are found under the assets folder; whatever root a test uses comes back afterwards.
class AssetsRoot {
 public:
  AssetsRoot() : previous_(engine::Resources::root()) { engine::Resources::SetRoot(kAssets); }
  ~AssetsRoot() { engine::Resources::SetRoot(previous_); }
  AssetsRoot(const AssetsRoot&) = delete;
  AssetsRoot& operator=(const AssetsRoot&) = delete;

 private:
  std::filesystem::path previous_;
};

// Read and checked once per test program; each build makes fresh objects from it.
const engine::SceneDefinition& MenuDefinition() {
  static const engine::SceneDefinition definition = [] {
    auto registry = std::make_shared<engine::scenefile::Registry>();
    engine::RegisterEngineComponents(*registry);
    shell::RegisterShellComponents(*registry);
    RegisterHubComponents(*registry);
    const auto read = engine::scenefile::ReadSceneFile(kAssets / "scenes" / "VelmoraScene.json", kAssets / "scenes", registry);
    if (!read.ok()) {
      std::string why;
      for (const std::string& e : read.errors) why += "\n" + e;
      throw std::logic_error("the menu scene file is refused:" + why);
    }
    engine::scenefile::LoadOptions options;
    options.onRefused = [](const std::string& error) { throw std::logic_error(error); };
    return engine::scenefile::MakeSceneDefinition(read.plan, options);
  }();
  return definition;
}

GameObject& Find(GameObject& root, std::string_view path) {
  engine::Transform* t = root.transform().Find(path);
  if (!t) throw std::logic_error("menu scene has no node " + std::string(path));
  return *t->gameObject();
}

GameObject& Root(std::string_view name) {
  GameObject* o = GameObject::Find(name);
  if (!o) throw std::logic_error("menu scene has no object " + std::string(name));
  return *o;
}

}  // namespace

engine::GameObject& MenuScene::Node(std::string_view path) const { return Find(*root, path); }

MenuScene BuildMenuScene(const MenuSceneOptions& options) {
  AssetsRoot assets;
  // Values set below are in place before the scene's Awake, as with the player's settings.
  engine::World::BuildHold hold(engine::Engine::Current().world());
  LinkSubsystems();  // as the player does once per run: the backend reads the menu's host through it
  MenuDefinition().build();

  MenuScene scene;
  // Found before anything is removed; the scene's copy of the shared state is the one just built.
  GameObject& values = Root("ValuesPasser");
  GameObject& server = Root("ServerConnection");
  scene.root = &Root("VelmoraMenu");
  GameObject& manager = Root("Manager");

  scene.menu = scene.root->GetComponent<velmora::MainMenuController>();
  scene.menu->toonsHost = options.toonsHost;
  scene.menu->messagesHost = options.messagesHost;
  scene.runner = manager.GetComponent<velmora::GameplayController>();
  scene.manager = manager.GetComponent<velmora::Manager>();

  if (options.withBackend) scene.server = server.GetComponent<velmora::ServerConnectionController>();
  else engine::DestroyImmediate(&server);
  if (options.withValuesPasser) {
    auto* v = values.GetComponent<velmora::ValuesPasser>();
    v->appID = options.appID;
    v->ExitSceneNumber = options.exitSceneNumber;
    v->ExitOrientation = options.exitOrientation;
    // A copy that comes with a reload removes itself: the first one stays the shared state.
    scene.values = velmora::ValuesPasser::Instance.get() ? velmora::ValuesPasser::Instance.get().get() : v;
  } else {
    engine::DestroyImmediate(&values);
  }
  return scene;
}

}  // namespace testing_support
