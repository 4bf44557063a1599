// The build list from the scene files of assets/scenes/, when this build has the scene-file loader.
#include <memory>
#include <string>

#include "app/BuildListSource.h"

// CMake defines STORYBOOK_HAS_SCENE_FILES when the tree has the loader (a changed definition rebuilds this
// file, which a header test alone would not).
#ifdef STORYBOOK_HAS_SCENE_FILES
#include "app/PlayerRegistry.h"
#include "engine/scenefile/Registry.h"
#include "engine/scenefile/SceneFile.h"
#endif

namespace storybook {

#ifdef STORYBOOK_HAS_SCENE_FILES

bool SceneFilesAvailable() { return true; }

Result<BuildList> SceneFileScenes(const std::filesystem::path& assetsDir) {
  const std::shared_ptr<engine::scenefile::Registry> registry = PlayerRegistry();

  BuildList result;
  result.refused = std::make_shared<std::string>();
  engine::scenefile::LoadOptions options;
  // A scene whose assets stopped loading after the check: the player ends with the reason.
  options.onRefused = [refused = result.refused](const std::string& error) {
    if (refused->empty()) *refused = error;
  };
  engine::scenefile::BuildListResult list = engine::scenefile::LoadBuildList(assetsDir / "scenes", registry, options);
  if (!list.ok()) {
    std::string error;
    for (const std::string& e : list.errors) error += (error.empty() ? "" : "\n") + e;
    return Result<BuildList>::Failure(error);
  }
  result.scenes = std::move(list.scenes);
  return result;
}

#else

bool SceneFilesAvailable() { return false; }

Result<BuildList> SceneFileScenes(const std::filesystem::path&) {
  return Result<BuildList>::Failure("this build of the player has no scene-file loader");
}

#endif

}  // namespace storybook
