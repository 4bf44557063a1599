// The menu hub on generated catalogues of 1,000 and 10,000 items: opening a category (collect, stable
// sort, entry creation) and the whole start-up from a warm cache to the shown category page. Beside each
// figure, its floor from the same run: std::stable_sort of the same keys, and reading the cache file.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <algorithm>
#include <boost/json/value.hpp>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "appstate/GameDataFile.h"
#include "appstate/PrefsKeys.h"
#include "appstate/ValuesPasser.h"
#include "bench/support/BenchEngine.h"
#include "bench/support/Catalogue.h"
#include "engine/Engine.h"
#include "engine/http/Http.h"
#include "engine/http/ScriptedTransport.h"
#include "engine/json/Json.h"
#include "engine/object/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/SceneManager.h"
#include "hub/CacheFiles.h"
#include "hub/CategoryListing.h"
#include "hub/GameDataReader.h"
#include "hub/ListEntry.h"
#include "hub/MainMenuController.h"
#include "platform/Services.h"
#include "platform/browser/ScriptedBrowser.h"
#include "tests/support/MenuScene.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// CPU time of the calling thread, or of the whole process, in milliseconds.
double CpuMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Timer {
  Clock::duration total{};
  template <class F>
  void Time(F&& f) {
    const auto start = Clock::now();
    f();
    total += Clock::now() - start;
  }
  double PerIteration(const benchmark::State& s) const {
    return Ms(total) / static_cast<double>(std::max<benchmark::IterationCount>(s.iterations(), 1));
  }
};

std::vector<velmora::AnimationData> Items(int count) {
  const std::string text = bench_support::GameDataDocumentText({.items = count});
  const auto doc = velmora::ReadGameDataDocument(*engine::json::Parse(text));
  return doc->animations;
}

void BM_OpenCategory(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::Engine engine(bench_support::BenchEngineOptions("storybook-bench-hub-open"));
  platform::Services::SetBrowser(std::make_shared<platform::ScriptedBrowser>());
  engine::Http::Install(std::make_unique<engine::ScriptedTransport>());
  testing_support::MenuSceneOptions options;
  options.withBackend = false;
  testing_support::MenuScene scene = testing_support::BuildMenuScene(options);
  scene.menu->JsonData.Animations = Items(count);
  scene.menu->AnimationObjectParent =
      &scene.Node("MenuCanvas/CategoriesAndGamesUI/DownUI/CategoriesScrollView/Viewport/Content").transform();

  std::vector<int32_t> keys;
  for (const auto& item : scene.menu->JsonData.Animations) keys.push_back(item.orders_id[0]);
  Timer sortFloor, collectSort, removal;
  for (auto _ : state) {
    state.PauseTiming();
    removal.Time([&] {
      engine::World::HookScope hook(engine.world());
      velmora::RemoveEntries(scene.menu->AnimationObjectParent.get());
    });
    state.ResumeTiming();
    {
      // As from the entry's click: inside a hook, where the engine frees destroyed objects afterwards.
      engine::World::HookScope hook(engine.world());
      scene.menu->OnClickCategory2(1);
    }
    state.PauseTiming();
    sortFloor.Time([&] {
      std::vector<int32_t> copy = keys;
      std::stable_sort(copy.begin(), copy.end());
      benchmark::DoNotOptimize(copy.data());
    });
    collectSort.Time([&] {
      auto taken = velmora::CollectCategoryItems(scene.menu->JsonData.Animations, 1);
      benchmark::DoNotOptimize(taken.data());
    });
    engine.Step();  // let the frame's timers and tweens see the new entries, as the app would
    state.ResumeTiming();
  }
  state.counters["entries"] = static_cast<double>(scene.menu->AnimationObjectParent->childCount());
  state.counters["floor_stable_sort_ms"] = sortFloor.PerIteration(state);
  state.counters["collect_sort_ms"] = collectSort.PerIteration(state);
  state.counters["remove_entries_ms"] = removal.PerIteration(state);
}
BENCHMARK(BM_OpenCategory)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same opening followed through the frames that build the rest of the list (removing the previous
// list included), with the longest of those frames, and one frame with the whole list up afterwards.
void BM_OpenCategoryWholeList(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::Engine engine(bench_support::BenchEngineOptions("storybook-bench-hub-list"));
  platform::Services::SetBrowser(std::make_shared<platform::ScriptedBrowser>());
  engine::Http::Install(std::make_unique<engine::ScriptedTransport>());
  testing_support::MenuSceneOptions options;
  options.withBackend = false;
  testing_support::MenuScene scene = testing_support::BuildMenuScene(options);
  scene.menu->JsonData.Animations = Items(count);
  engine::Transform* content =
      &scene.Node("MenuCanvas/CategoriesAndGamesUI/DownUI/CategoriesScrollView/Viewport/Content").transform();
  scene.menu->AnimationObjectParent = content;
  double longestFrame = 0;
  int frames = 0;
  for (auto _ : state) {
    {
      engine::World::HookScope hook(engine.world());
      scene.menu->OnClickCategory2(1);
    }
    frames = 0;
    while (content->childCount() < count) {
      const auto start = Clock::now();
      engine.Step();
      longestFrame = std::max(longestFrame, Ms(Clock::now() - start));
      ++frames;
    }
  }
  Timer steady;
  for (int i = 0; i < 60; ++i) steady.Time([&] { engine.Step(); });  // 1 s later: every entry is ready
  state.counters["build_frames"] = frames;
  state.counters["longest_build_frame_ms"] = longestFrame;
  state.counters["frame_with_list_ms"] = Ms(steady.total) / 60;
}
BENCHMARK(BM_OpenCategoryWholeList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Main-thread CPU time of the start-up frames (a lockstep frame waiting for its worker costs none) and of
// the longest of them; the rest of the process's CPU time in those frames is the workers'.
struct StartupCost {
  double mainMs = 0, longestFrameMs = 0, workerMs = 0;
  // The frame that takes the worker's records and shows the category page: the main thread's share of
  // "cache file to shown page" (the worker's share is the cache read itself).
  double showingFrameMs = 0;
  int frames = 0;

  // Loads the menu and steps until the catalogue of `count` items shows its category page.
  bool Run(engine::Engine& engine, int count) {
    engine::SceneManager::LoadScene("VelmoraScene");
    frames = 0;
    velmora::MainMenuController* menu = nullptr;
    const double processStart = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
    double mainThisRun = 0, lastFrameMs = 0;
    do {
      const double frameStart = CpuMs(CLOCK_THREAD_CPUTIME_ID);
      engine.Step();
      const double frameMs = CpuMs(CLOCK_THREAD_CPUTIME_ID) - frameStart;

      mainThisRun += frameMs;
      lastFrameMs = frameMs;
      longestFrameMs = std::max(longestFrameMs, frameMs);
      ++frames;
      menu = velmora::MainMenuController::Instance.get().get();
    } while (!(menu && menu->JsonData.Animations.size() == static_cast<size_t>(count) &&
               menu->categoryObjectParent->childCount() > 0) &&
             frames < 600);
    workerMs += CpuMs(CLOCK_PROCESS_CPUTIME_ID) - processStart - mainThisRun;

    mainMs += mainThisRun;
    showingFrameMs += lastFrameMs;
    return frames < 600;
  }
  void Report(benchmark::State& state) const {
    const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["frames"] = frames;
    state.counters["main_thread_ms"] = mainMs / runs;
    state.counters["longest_frame_main_ms"] = longestFrameMs;
    state.counters["worker_ms"] = workerMs / runs;
    state.counters["showing_frame_main_ms"] = showingFrameMs / runs;
  }
};

// The link files and the version answer of a start-up; the hub host is "http://hub.bench".
engine::ScriptedTransport& InstallStartupAnswers(const testing_support::MenuSceneOptions& options) {
  auto scripted = std::make_unique<engine::ScriptedTransport>();
  engine::ScriptedTransport& net = *scripted;
  engine::Http::Install(std::move(scripted));
  const std::string hub = "http://hub.bench";
  net.Answer(options.toonsHost + "/velmoralink.txt", engine::ScriptedAnswer::Ok(hub + "#" + hub + "#100"));
  net.Answer(options.messagesHost + "/velmoralink.txt", engine::ScriptedAnswer::Ok(hub + "#" + hub + "#100").AfterFrames(2));
  net.Answer(hub + "/storage/json_v2/json_ver/app7.txt", engine::ScriptedAnswer::Ok(R"({"version":5})"));
  return net;
}

void BM_StartupFromWarmCache(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::EngineOptions o = bench_support::BenchEngineOptions("storybook-bench-hub-start");
  testing_support::MenuSceneOptions options;
  o.buildList = {{"Home", [] {}}, {"VelmoraScene", [&options] { testing_support::BuildMenuScene(options); }}};
  engine::Engine engine(std::move(o));
  platform::Services::SetBrowser(std::make_shared<platform::ScriptedBrowser>());
  InstallStartupAnswers(options);
  const std::string text = bench_support::GameDataDocumentText({.items = count});
  velmora::WriteGameDataCache(text);
  engine::Prefs::SetInt(velmora::prefs_keys::kGameDataJsonVersion, 5);
  state.counters["cache_MB"] = static_cast<double>(std::filesystem::file_size(velmora::GameDataCacheFile())) / 1e6;

  Timer readFloor, simdjsonFloor, decode, parse, records;
  simdjson::padded_string padded(text);
  simdjson::dom::parser floorParser;
  StartupCost cost;
  for (auto _ : state) {
    const bool shown = cost.Run(engine, count);
    state.PauseTiming();
    if (!shown) state.SkipWithError("the catalogue never showed");
    readFloor.Time([&] {
      auto bytes = engine::ReadDataFile(velmora::GameDataCacheFile(), velmora::kMaxGameDataCacheBytes);
      benchmark::DoNotOptimize(bytes->data());
    });
    simdjsonFloor.Time([&] {
      auto bytes = engine::ReadDataFile(velmora::GameDataCacheFile(), velmora::kMaxGameDataCacheBytes);
      simdjson::dom::element e;
      if (floorParser.parse(padded).get(e)) state.SkipWithError("simdjson refused the document");
      benchmark::DoNotOptimize(bytes->data());
    });
    {
      // Scoped: freeing the floors' tree and text is no part of the start-up.
      std::optional<std::string> decoded;
      decode.Time([&] { decoded = velmora::ReadGameDataCache(); });
      std::optional<boost::json::value> parsed;
      parse.Time([&] { parsed = engine::json::Parse(*decoded); });
      std::optional<velmora::GameDataDocument> doc;
      records.Time([&] { doc = velmora::ReadGameDataText(*decoded); });
      benchmark::DoNotOptimize(doc->animations.data());
    }
    engine::SceneManager::LoadScene("Home");
    engine.Step();
    state.ResumeTiming();
  }
  cost.Report(state);
  state.counters["floor_read_file_ms"] = readFloor.PerIteration(state);
  state.counters["floor_read_simdjson_ms"] = simdjsonFloor.PerIteration(state);
  state.counters["read_decode_ms"] = decode.PerIteration(state);
  state.counters["parse_default_allocator_ms"] = parse.PerIteration(state);
  state.counters["parse_and_records_ms"] = records.PerIteration(state);
}
BENCHMARK(BM_StartupFromWarmCache)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The same start-up with an outdated cache: the document is downloaded (the scripted answer's body), cached
// and read. Beside it, the parse of the body alone with the engine's JSON reader.
void BM_StartupFromDownload(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::EngineOptions o = bench_support::BenchEngineOptions("storybook-bench-hub-download");
  testing_support::MenuSceneOptions options;
  o.buildList = {{"Home", [] {}}, {"VelmoraScene", [&options] { testing_support::BuildMenuScene(options); }}};
  engine::Engine engine(std::move(o));
  platform::Services::SetBrowser(std::make_shared<platform::ScriptedBrowser>());
  engine::ScriptedTransport& net = InstallStartupAnswers(options);
  const std::string text = bench_support::GameDataDocumentText({.items = count});
  net.Answer("http://hub.bench/storage/json_v2/json_data/app7.txt", engine::ScriptedAnswer::Ok(text));

  Timer bodyParse;
  StartupCost cost;
  for (auto _ : state) {
    state.PauseTiming();
    engine::Prefs::SetInt(velmora::prefs_keys::kGameDataJsonVersion, 4);
    state.ResumeTiming();
    const bool shown = cost.Run(engine, count);
    state.PauseTiming();
    if (!shown) state.SkipWithError("the catalogue never showed");
    {
      std::optional<boost::json::value> parsed;
      bodyParse.Time([&] { parsed = engine::json::Parse(text); });
      benchmark::DoNotOptimize(parsed);
    }
    engine::SceneManager::LoadScene("Home");
    engine.Step();
    state.ResumeTiming();
  }
  cost.Report(state);
  state.counters["floor_body_parse_ms"] = bodyParse.PerIteration(state);
}
BENCHMARK(BM_StartupFromDownload)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
