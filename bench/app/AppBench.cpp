// The app on its real scene files, headless, on a virtual fixed step and without rendering: the CPU work of
// one frame on a story page and on the hub with its catalogue shown, with the peak memory of each. (The
// program's launch to an interactive start menu is timed in frames_bench, beside an empty program.)
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/BuildListSource.h"
#include "app/Settings.h"
#include "app/SettingsBindings.h"
#include "app/SubsystemLinks.h"
#include "bench/support/BenchEngine.h"
#include "bench/support/TextFiles.h"
#include "engine/Engine.h"
#include "engine/http/Http.h"
#include "engine/http/ScriptedTransport.h"
#include "engine/json/Json.h"
#include "engine/media/Resources.h"
#include "engine/media/Texture.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "platform/Services.h"
#include "platform/browser/ScriptedBrowser.h"


namespace {

namespace fs = std::filesystem;
const fs::path kAssets = STORYBOOK_ASSETS;
const fs::path kContent = STORYBOOK_CONTENT;

// Peak resident memory of this process so far, in MB.
double PeakRssMb() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

using bench_support::ReadFile;
using bench_support::Replace;

// The player's build list and settings, as the program makes them.
struct App {
  storybook::Settings settings;
  storybook::SettingsBindings bindings = storybook::SettingsBindings::Standard();
  std::unique_ptr<engine::Engine> engine;

  explicit App(const std::string& folder) {
    engine::Resources::SetRoot(kAssets);
    settings.LoadDefaults(kAssets / "settings");
    settings.Resolve();
    engine::EngineOptions o = bench_support::BenchEngineOptions(folder);
    fs::remove_all(o.dataFolder);
    o.frameSeconds = 0.02;
    auto list = storybook::SceneFileScenes(kAssets);
    if (!list) throw std::runtime_error(list.error());
    o.buildList = bindings.Wrap(std::move(list->scenes), settings);
    engine = std::make_unique<engine::Engine>(std::move(o));
    LinkSubsystems();  // as the player does: the backend reads the menu's host through it
  }
};

void BM_FrameOnStoryPage(benchmark::State& state) {
  App app("storybook-app-bench-page");
  engine::SceneManager::LoadScene("Scene01");
  for (int i = 0; i < 120; ++i) app.engine->Step();  // past the page's start, its narration playing
  if (engine::SceneManager::GetActiveScene().name != "Scene01" || !engine::GameObject::Find("Rabbit")) {
    state.SkipWithError("the page did not come up");
    return;
  }
  for (auto _ : state) app.engine->Step();
  state.counters["peak_rss_MB"] = PeakRssMb();
}
BENCHMARK(BM_FrameOnStoryPage);

// The hub answered from the content server's own files, through the scripted transport.
void AnswerHub(engine::ScriptedTransport& net, const App& app) {
  const std::string hub = "http://hub.bench";
  const std::string link = hub + "#" + hub + "#50";
  net.Answer(app.settings.Text("hosts.toons", "") + "/velmoralink.txt", engine::ScriptedAnswer::Ok(link));
  net.Answer(app.settings.Text("hosts.messages", "") + "/velmoralink.txt", engine::ScriptedAnswer::Ok(link));
  net.Answer(hub + "/storage/json_v2/json_ver/7.txt", engine::ScriptedAnswer::Ok(ReadFile(kContent / "hub/data/version.json")));
  std::string data = ReadFile(kContent / "hub/data/gamedata.json");
  Replace(data, "{{base:toons}}", "http://toons.bench");
  net.Answer(hub + "/storage/json_v2/json_data/7.txt", engine::ScriptedAnswer::Ok(data));
  for (const auto& entry : fs::directory_iterator(kContent / "hub/storage/images"))
    net.Answer(hub + "/storage/images/" + entry.path().filename().string(), engine::ScriptedAnswer::Ok(ReadFile(entry.path())));
}

void BM_FrameOnHubWithCatalogue(benchmark::State& state) {
  App app("storybook-app-bench-hub");
  platform::Services::SetBrowser(std::make_shared<platform::ScriptedBrowser>());
  auto scripted = std::make_unique<engine::ScriptedTransport>();
  AnswerHub(*scripted, app);
  engine::Http::Install(std::move(scripted));
  engine::SceneManager::LoadScene("VelmoraScene");
  const char* content = "VelmoraMenu/MenuCanvas/GradeUI/Scroll View/Viewport/Content";
  engine::GameObject* list = nullptr;
  for (int i = 0; i < 600 && !(list && list->transform().childCount() == 12); ++i) {
    app.engine->Step();
    list = engine::GameObject::Find(content);
  }
  if (!list || list->transform().childCount() != 12) {
    state.SkipWithError("the catalogue did not come up");
    return;
  }
  for (int i = 0; i < 120; ++i) app.engine->Step();  // the entries popped in and their icons shown
  for (auto _ : state) app.engine->Step();
  state.counters["category_entries"] = list->transform().childCount();
  state.counters["peak_rss_MB"] = PeakRssMb();
}
BENCHMARK(BM_FrameOnHubWithCatalogue);


}  // namespace
