// The build list from the scene files of assets/scenes/.
#include <memory>
#include <string>

#include "app/BuildListSource.h"

#include "app/PlayerRegistry.h"
#include "engine/scenefile/Registry.h"
#include "engine/scenefile/SceneFile.h"

namespace storybook {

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
  result.plans = std::move(list.plans);
  return result;
}

}  // namespace storybook
