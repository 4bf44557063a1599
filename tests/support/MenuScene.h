#pragma once
// The menu scene's object tree, built in one place from one table: the screens the controller looks up by
// path, the containers and templates of the lists, the rating popup, the promotion banner, and the
// components on them (controller, manager, runner, backend client). A scene file of the player mirrors
// MenuSceneNodes() and MenuSceneWiring() entry for entry.
//
//   harness: buildList = {..., {"VelmoraScene", [] { testing_support::BuildMenuScene(options); }}}
//   or directly: MenuScene scene = BuildMenuScene(options);
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/GameObject.h"
#include "hub/ListEntry.h"

namespace engine {
class AudioClip;
}

namespace velmora {
class GameplayController;
class MainMenuController;
class Manager;
class ServerConnectionController;
class ValuesPasser;
}  // namespace velmora

namespace testing_support {

// What a node of the tree carries besides its RectTransform.
enum class MenuNodeKind {
  Canvas,      // a screen-overlay canvas
  Panel,       // a plain rectangle
  Image,       // a picture
  Text,        // a label (right-to-left)
  Button,      // a picture that takes clicks
  Overlay,     // the loading overlay: its spinner is the child "Spinner"
  ScrollView,  // a full-screen scrolling list
  Content,     // the container of a list's entries: anchored at the list's left edge
  Banner,      // the promotion banner: plays its sounds on its own audio source
};

struct MenuNode {
  std::string_view path;  // from the controller's object
  MenuNodeKind kind;
  bool active = true;
};

// Every object under the controller's object, parents before children.
const std::vector<MenuNode>& MenuSceneNodes();

// Which controller setting or control binding refers to which node.
struct MenuWiring {
  std::string_view setting;  // a field of the controller, or "<path>.onClick" for a button's listener
  std::string_view path;
  std::string_view method;  // for a button: the controller operation it calls (with `argument` when set)
  int argument = 0;
};
const std::vector<MenuWiring>& MenuSceneWiring();

// Entry layout of the lists: entry k (0-based) sits at x = kEntryFirstX + k * kEntryPitch from its list's left
// edge, in canvas units; the canvas is the screen (1920 x 1080 unless a test sets another resolution).
inline constexpr float kEntryFirstX = 250.0f;
inline constexpr float kEntryPitch = 500.0f;

// The three entry templates: an entry object with a background picture, "Title" (label) and "Icon" (picture)
// children, and its entry component wired to them.
velmora::EntryTemplate CategoryEntryTemplate();
velmora::EntryTemplate AnimationEntryTemplate();
velmora::EntryTemplate ChapterEntryTemplate();

struct MenuSceneOptions {
  std::string toonsHost = "http://toons.test";
  std::string messagesHost = "http://messages.test";
  bool withBackend = true;       // a ServerConnectionController in the scene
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

// Builds the tree and its components in the scene being built (or the active scene).
MenuScene BuildMenuScene(const MenuSceneOptions& options = {});

// Short silent clips standing in for the scene's sounds.
std::shared_ptr<engine::AudioClip> SilentClip(std::string name, double seconds = 0.5);

}  // namespace testing_support
