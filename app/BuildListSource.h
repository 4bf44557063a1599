#pragma once
// Where the player's build list comes from. The player calls one source; switching it from the scenes built
// in code to the scene files is the one line in Player.cpp that names the source.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Result.h"
#include "engine/scene/Scene.h"

namespace engine::scenefile {
class ScenePlan;
}

namespace storybook {

struct BuildList {
  std::vector<engine::SceneDefinition> scenes;
  // Set while running when a scene that was accepted cannot be built after all; the player then exits.
  std::shared_ptr<std::string> refused;
  // The scene files' plans in build order (none for scenes built in code): their assets can be decoded ahead.
  std::vector<std::shared_ptr<const engine::scenefile::ScenePlan>> plans;
};

// A source that fails cannot make the list (a refused scene file, ...); the player exits.
using BuildListSource = std::function<Result<BuildList>(const std::filesystem::path& assetsDir)>;

// The scene files of assets/scenes/ (index.json lists them in build order).
Result<BuildList> SceneFileScenes(const std::filesystem::path& assetsDir);

// The scene files when the assets folder has them, else the story built in code (with a log line).
Result<BuildList> SceneFilesOrBuiltIn(const std::filesystem::path& assetsDir);

// A small story built in code: "Splash" (waits for analytics), "Home" with a wolf to tap, "Page1" with a
// frog; each page's next button appears once its narration has played and its prop was tapped.
Result<BuildList> BuiltInScenes(const std::filesystem::path& assetsDir);

}  // namespace storybook
