// The build list (assets/scenes/index.json) as the player reads it, next to the player's own scene files
// and with its registry: refused whole on any error, and an accepted list names only scene files beside it.
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "app/PlayerRegistry.h"
#include "engine/media/Resources.h"
#include "engine/scenefile/SceneFile.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  static const std::filesystem::path assets = std::filesystem::path(STORYBOOK_SOURCE_DIR) / "assets";
  static const auto registry = storybook::PlayerRegistry();
  static const std::filesystem::path scenes = [] {
    fuzz::FuzzEngine();
    engine::Resources::SetRoot(assets);
    // The real scene files beside the fuzzed list, so the names it gives can resolve.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("build-list-fuzz-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const auto& entry : std::filesystem::directory_iterator(assets / "scenes"))
      if (entry.path().filename() != "index.json")
        std::filesystem::create_symlink(entry.path(), folder / entry.path().filename());
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("build-list-fuzz-" + std::to_string(getpid())), ec);
    });
    return folder;
  }();
  {
    std::ofstream out(scenes / "index.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const engine::scenefile::BuildListResult list = engine::scenefile::LoadBuildList(scenes, registry, {});
  // Any error refuses the whole list; an accepted one names only files beside it.
  if (!list.ok() && !list.scenes.empty()) std::abort();
  for (const engine::SceneDefinition& scene : list.scenes)
    if (scene.name.empty() || !scene.build || scene.name.find('/') != std::string::npos || scene.name == ".." ||
        !std::filesystem::exists(scenes / (scene.name + ".json")))
      std::abort();
  return 0;
}
