// The scene-file loader with the player's registry of components, reading one scene file next to the
// player's own scenes (so prefabs and includes resolve against assets/scenes/) with the player's assets.
#include <memory>

#include "app/PlayerRegistry.h"
#include "engine/media/Resources.h"
#include "engine/scenefile/Registry.h"
#include "engine/scenefile/SceneFile.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

std::shared_ptr<const engine::scenefile::Registry> Registry() {
  static const std::shared_ptr<const engine::scenefile::Registry> registry = storybook::PlayerRegistry();
  return registry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  static const std::filesystem::path assets = std::filesystem::path(STORYBOOK_SOURCE_DIR) / "assets";
  static const bool rooted = [] {
    fuzz::FuzzEngine();
    engine::Resources::SetRoot(assets);
    return true;
  }();
  (void)rooted;
  const std::filesystem::path file = fuzz::WriteScratchFile("Fuzzed.json", fuzz::AsText(data, size));
  const engine::scenefile::SceneFileResult result =
      engine::scenefile::ReadSceneFile(file, assets / "scenes", Registry());
  if (result.ok() == !result.errors.empty()) std::abort();  // refused exactly when it says why
  return 0;
}
