#pragma once
// Where the player's build list comes from. The player calls one source; switching it from the scenes built
// in code to the scene files is the one line in Player.cpp that names the source.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace storybook {

struct BuildListResult {
  std::vector<engine::SceneDefinition> scenes;
  std::string error;  // non-empty: the list cannot be built (a refused scene file, ...); the player exits
  // Set while running when a scene that was accepted cannot be built after all; the player then exits.
  std::shared_ptr<std::string> refused;
};

using BuildListSource = std::function<BuildListResult(const std::filesystem::path& assetsDir)>;

// The scene files of assets/scenes/ (index.json lists them in build order).
BuildListResult SceneFileScenes(const std::filesystem::path& assetsDir);

// The scene files when the assets folder has them, else the story built in code (with a log line).
BuildListResult SceneFilesOrBuiltIn(const std::filesystem::path& assetsDir);

// A small story built in code: "Splash" (waits for analytics), "Home" with a wolf to tap, "Page1" with a
// frog; each page's next button appears once its narration has played and its prop was tapped.
BuildListResult BuiltInScenes(const std::filesystem::path& assetsDir);

}  // namespace storybook
