// The player's frame on a story page and its start-up to the home page, without rendering, on the virtual
// clock (CPU work only; no sleeping between frames).
#include <benchmark/benchmark.h>

#include "app/BuildListSource.h"
#include "app/Settings.h"
#include "app/SettingsBindings.h"
#include "bench/support/BenchEngine.h"
#include "engine/Engine.h"
#include "engine/scene/SceneManager.h"

namespace {

engine::EngineOptions PlayerOptions(const storybook::SettingsBindings& bindings, const storybook::Settings& settings) {
  engine::EngineOptions o = bench_support::BenchEngineOptions("storybook-player-bench");
  o.buildList = bindings.Wrap(storybook::BuiltInScenes("assets")->scenes, settings);
  return o;
}

void BM_FrameOnStoryPage(benchmark::State& state) {
  const storybook::Settings settings;
  const auto bindings = storybook::SettingsBindings::Standard();
  engine::Engine engine(PlayerOptions(bindings, settings));
  engine::SceneManager::LoadScene(1);
  for (int i = 0; i < 120; ++i) engine.Step();  // past the page's start
  for (auto _ : state) engine.Step();
}
BENCHMARK(BM_FrameOnStoryPage);

// Engine start, the splash, the analytics check (dependency check on the desktop service's own thread) and
// the home page's build, counted until the home page is the active scene.
void BM_StartUpToHomePage(benchmark::State& state) {
  const storybook::Settings settings;
  const auto bindings = storybook::SettingsBindings::Standard();
  for (auto _ : state) {
    engine::Engine engine(PlayerOptions(bindings, settings));
    engine::SceneManager::LoadScene(0);
    while (engine::SceneManager::GetActiveScene().buildIndex != 1) {
      engine.Step();
    }
  }
}
BENCHMARK(BM_StartUpToHomePage)->Unit(benchmark::kMillisecond);

}  // namespace
