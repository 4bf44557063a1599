#pragma once
// The menu scene for tests, built from the player's own description, assets/scenes/VelmoraScene.json,
// through the scene-file loader: one description of the tree, its components, its wiring and its entry
// pieces. Options then replace a few values before the scene's Awake, as the player's settings do.
//
//   harness: buildList = {..., {"VelmoraScene", [] { testing_support::BuildMenuScene(options); }}}
//   or directly: MenuScene scene = BuildMenuScene(options);
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/object/GameObject.h"

namespace velmora {
class GameplayController;
class MainMenuController;
class Manager;
class ServerConnectionController;
class ValuesPasser;
}  // namespace velmora

namespace testing_support {

// Entry layout of the lists (the lists' layout in the scene file): entry k (0-based) sits at
// x = kEntryFirstX + k * kEntryPitch from its list's left edge, in canvas units; the canvas is the screen
// (1920 x 1080 unless a test sets another resolution).
inline constexpr float kEntryFirstX = 250.0f;
inline constexpr float kEntryPitch = 500.0f;

struct MenuSceneOptions {
  std::string toonsHost = "http://toons.test";
  std::string messagesHost = "http://messages.test";
  bool withBackend = true;       // the ServerConnectionController of the scene stays
  bool withValuesPasser = true;  // the shared state (surviving scene loads; a later copy removes itself)
  std::string appID = "app7";
  int32_t exitSceneNumber = 0;
  int32_t exitOrientation = 0;
};

struct MenuScene {
  engine::GameObject* root = nullptr;  // the controller's object, "VelmoraMenu"
  velmora::MainMenuController* menu = nullptr;
  velmora::Manager* manager = nullptr;
  velmora::GameplayController* runner = nullptr;
  velmora::ServerConnectionController* server = nullptr;
  velmora::ValuesPasser* values = nullptr;

  // A node by its path under the controller's object; throws when there is none.
  engine::GameObject& Node(std::string_view path) const;
};

// Builds the scene file's objects in the scene being built (or the active scene). Throws, with the loader's
// messages, when the file is refused.
MenuScene BuildMenuScene(const MenuSceneOptions& options = {});

}  // namespace testing_support
