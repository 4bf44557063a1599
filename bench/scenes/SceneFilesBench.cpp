// What scene files cost: reading and checking the whole build list (done once at start-up), and building a
// story page from its checked description (done at every page turn, assets decoded included).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/BenchEngine.h"
#include "engine/media/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scenefile/EngineComponents.h"
#include "engine/scenefile/Registry.h"
#include "engine/scenefile/SceneFile.h"
#include "hub/Registrations.h"
#include "shell/Registrations.h"
#include "story/Registrations.h"

namespace {

// One registry holding the engine's, the shell's, the hub's and the story's components, handed to
// LoadBuildList in both benchmarks. A set left out here would be unregistered while the scenes are
// read.
std::shared_ptr<const engine::scenefile::Registry> AppRegistry() {
  auto r = std::make_shared<engine::scenefile::Registry>();
  engine::RegisterEngineComponents(*r);
  shell::RegisterShellComponents(*r);
  RegisterHubComponents(*r);
  RegisterStoryComponents(*r);
  return r;
}

void ReadBuildList(benchmark::State& state) {
  engine::Resources::SetRoot(STORYBOOK_ASSETS);
  // Made once before the loop, so registering the components is not part of the measured time.
  const auto registry = AppRegistry();
  for (auto _ : state) {
    auto list = engine::scenefile::LoadBuildList(std::filesystem::path(STORYBOOK_ASSETS) / "scenes", registry);
    if (!list.ok()) state.SkipWithError("the build list has faults");
    benchmark::DoNotOptimize(list);
  }
}
BENCHMARK(ReadBuildList)->Unit(benchmark::kMillisecond);

void BuildStoryPage(benchmark::State& state) {
  engine::Resources::SetRoot(STORYBOOK_ASSETS);
  auto list = engine::scenefile::LoadBuildList(std::filesystem::path(STORYBOOK_ASSETS) / "scenes", AppRegistry());
  if (!list.ok()) return state.SkipWithError("the build list has faults");
  auto options = bench_support::BenchEngineOptions("scenefiles_bench");
  // Moved before the engine is built, because its constructor takes the options; list.scenes is
  // not to be read after this.
  options.buildList = std::move(list.scenes);
  engine::Engine engine(std::move(options));
  for (auto _ : state) {
    // The load and one frame are timed together, so page building left for the frame is counted as
    // well.
    engine::SceneManager::LoadScene("Scene06");
    engine.Step();
  }
}
BENCHMARK(BuildStoryPage)->Unit(benchmark::kMillisecond);

}  // namespace
