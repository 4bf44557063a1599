// One save of a store of the size the app keeps (launch counts, stars per level, a sign-in token, the unsent
// results queue): what the end of a frame that changed a value costs. It includes both flushes to disk, so
// the figure depends on the file system of the temporary folder (TMPDIR).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/support/BenchEngine.h"
#include "engine/prefs/PrefsStore.h"

using namespace engine;

namespace {

void FillTypical(PrefsStore& store) {
  store.SetInt("GameLaunchCount", 12);
  store.SetString("jwt_token", std::string(620, 'k'));
  store.SetString("first_open_date", "20240319");
  store.SetString("orvanta_userid", "5f2c9a7e-41b8-4d0c-9a3e-7b1d2e6f8c90");
  store.SetInt("orvanta_userstar", 41);
  store.SetInt("GameDataJsonVersion", 17);
  store.SetFloat("adsWeight", 2.5f);
  store.SetFloat("musicVolume", 0.8f);
  for (int level = 1; level <= 24; ++level) store.SetInt("level_" + std::to_string(level) + "_stars", level % 4);
  std::string queue = "[";
  for (int i = 0; i < 10; ++i)
    queue += std::string(i ? "," : "") + R"({"game_id":)" + std::to_string(100 + i) +
             R"(,"star":3,"lvl":2,"Grade":1,"Category":5})";
  store.SetString("unsent_activity_results", queue + "]");
}

void BM_PrefsSaveOfATypicalStore(benchmark::State& state) {
  const auto folder = bench_support::BenchEngineOptions("storybook-bench-prefs").dataFolder;
  std::filesystem::create_directories(folder);
  PrefsStore store(folder / "prefs.json");
  FillTypical(store);
  int n = 0;
  for (auto _ : state) {
    store.SetInt("GameLaunchCount", ++n);
    if (!store.Save()) state.SkipWithError("save failed");
  }
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(store.file()));
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PrefsSaveOfATypicalStore)->Unit(benchmark::kMicrosecond);

// The end of a frame that changed nothing.
void BM_PrefsFrameEndUnchanged(benchmark::State& state) {
  const auto folder = bench_support::BenchEngineOptions("storybook-bench-prefs-clean").dataFolder;
  std::filesystem::create_directories(folder);
  PrefsStore store(folder / "prefs.json");
  FillTypical(store);
  store.Save();
  int64_t now = 0;
  for (auto _ : state) store.SaveIfChanged(now += 16'666'667);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PrefsFrameEndUnchanged);

}  // namespace
