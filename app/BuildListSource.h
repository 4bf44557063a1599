#pragma once
// Where the player's build list comes from. The player calls one source; switching it from the scenes built
// in code to the scene files is the one line in Player.cpp that names the source.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace storybook {

struct BuildListResult {
  std::vector<engine::SceneDefinition> scenes;
  std::string error;  // non-empty: the list cannot be built (a refused scene file, ...); the player exits
};

using BuildListSource = std::function<BuildListResult(const std::filesystem::path& assetsDir)>;

// A small story built in code: "Splash" (waits for analytics), "Home" with a wolf to tap, "Page1" with a
// frog; each page's next button appears once its narration has played and its prop was tapped.
BuildListResult BuiltInScenes(const std::filesystem::path& assetsDir);

}  // namespace storybook
