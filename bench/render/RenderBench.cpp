// Frames drawn offscreen by SDL's software renderer at 1280 x 800 on the virtual clock: the main thread's CPU
// time of a whole frame (events, the engine's step with the drawing in it, present) on a story page, the
// pause menu, the start menu, the hub's category page from its scene file and a hub category page of 40
// entries with icons and Persian titles; beside each, its floor, the same frame with the drawing switched
// off, in the same iterations; text shaped and pictures uploaded per steady frame (expected 0); peak memory;
// and the start-up to the first drawn start menu.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/BuildListSource.h"
#include "app/Settings.h"
#include "app/SettingsBindings.h"
#include "app/SubsystemLinks.h"
#include "bench/support/BenchEngine.h"
#include "bench/support/Floor.h"
#include "bench/support/TextFiles.h"
#include "engine/Engine.h"
#include "engine/http/Http.h"
#include "engine/http/ScriptedTransport.h"
#include "engine/input/InputSystem.h"
#include "engine/media/Resources.h"
#include "engine/media/Sprite.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/Services.h"
#include "platform/browser/ScriptedBrowser.h"
#include "window/SdlRenderer.h"
#include "window/WindowHost.h"

namespace {

using namespace engine;

double PeakMegabytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

std::unique_ptr<window::WindowHost> OffscreenHost() {
  setenv("XDG_RUNTIME_DIR", "/tmp", 0);
  window::WindowOptions o;
  o.mode = window::WindowOptions::Mode::Offscreen;
  o.audio = false;
  return window::WindowHost::Create(o);
}

// The player's engine over the scene files.
struct PlayerRun {
  storybook::Settings settings;
  storybook::SettingsBindings bindings = storybook::SettingsBindings::Standard();
  std::unique_ptr<Engine> engine;
  std::unique_ptr<window::WindowHost> host;

  PlayerRun() {
    Resources::SetRoot(STORYBOOK_ASSETS_DIR);
    settings.LoadDefaults(std::filesystem::path(STORYBOOK_ASSETS_DIR) / "settings");
    settings.Resolve();
    EngineOptions o = bench_support::BenchEngineOptions("storybook-render-bench");
    std::filesystem::remove_all(o.dataFolder);  // every run a first start (no rating prompt of its own)
    o.buildList = bindings.Wrap(storybook::SceneFilesOrBuiltIn(STORYBOOK_ASSETS_DIR)->scenes, settings);
    engine = std::make_unique<Engine>(std::move(o));
    LinkSubsystems();  // as the player does: the backend reads the menu's host through it
    host = OffscreenHost();
    host->Attach(*engine);
  }
  ~PlayerRun() { host.reset(); }
  void Frame() {
    host->PumpEvents();
    engine->Step();
    host->Present();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Tap(const std::string& path) {
    GameObject* go = GameObject::Find(path);
    const Camera* cam = Camera::main();
    if (!go || !cam) return;
    const Vector3 p = cam->WorldToScreenPoint(go->transform().position());
    engine->input().PointerDown({p.x, p.y});
    engine->input().PointerUp({p.x, p.y});
  }
};

// Steady frames with drawing, each followed by one with the drawing switched off (the floor).
void MeasureFrames(benchmark::State& state, Engine& engine, window::WindowHost& host) {
  const auto shaped = host.shapingCalls();
  const auto uploads = host.renderer().textures().uploads();
  bench_support::FigureAndFloor timing;
  const auto frame = [&] {
    host.PumpEvents();
    engine.Step();
    host.Present();
  };
  for (auto _ : state) {
    timing.Figure(state, frame);
    host.SetDrawing(false);
    timing.Floor(frame);
    host.SetDrawing(true);
  }
  timing.Report(state, 1e3, "floor_no_drawing_ms");
  const double frames = static_cast<double>(state.iterations());
  state.counters["shaped_per_frame"] = static_cast<double>(host.shapingCalls() - shaped) / frames;
  state.counters["uploads_per_frame"] = static_cast<double>(host.renderer().textures().uploads() - uploads) / frames;
  state.counters["commands"] = static_cast<double>(host.lastFrame().commands.size());
  state.counters["scaled_copies"] = static_cast<double>(host.renderer().scaled().size());
  state.counters["peak_MB"] = PeakMegabytes();
}

void Measure(benchmark::State& state, PlayerRun& run) { MeasureFrames(state, *run.engine, *run.host); }

void BM_StoryPageFrame(benchmark::State& state) {
  PlayerRun run;
  SceneManager::LoadScene("Scene01");
  run.Frames(120);
  Measure(state, run);
}
BENCHMARK(BM_StoryPageFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PauseMenuFrame(benchmark::State& state) {
  PlayerRun run;
  SceneManager::LoadScene("Scene01");
  run.Frames(60);
  run.Tap("PauseMenu/PauseButton");
  run.Frames(120);  // the panel has slid in
  Measure(state, run);
}
BENCHMARK(BM_PauseMenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StartMenuFrame(benchmark::State& state) {
  PlayerRun run;
  SceneManager::LoadScene("00");
  run.Frames(120);
  Measure(state, run);
}
BENCHMARK(BM_StartMenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// A category page as the hub lays it out: a header with the category's title and 40 entries, each an icon
// of its own and a Persian title.
void BuildCategoryPage() {
  GameObject* canvas = GameObject::Create("MenuCanvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<CanvasScaler>([](CanvasScaler& s) {
    s.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    s.referenceResolution = {1920, 1080};
    s.matchWidthOrHeight = 0.5f;
  });
  const auto element = [](GameObject* parent, const char* name, Vector2 at, Vector2 size) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetParent(&parent->transform(), false);
    go->AddComponent<RectTransform>([&](RectTransform& r) {
      r.anchoredPosition = at;
      r.sizeDelta = size;
    });
    return go;
  };
  element(canvas, "Background", {0, 0}, {1920, 1080})->AddComponent<Image>([](Image& i) { i.color = {0.98f, 0.95f, 0.88f, 1}; });
  GameObject* header = element(canvas, "Header", {0, 480}, {1920, 120});
  header->AddComponent<Image>([](Image& i) { i.color = {0.85f, 0.3f, 0.3f, 1}; });
  element(header, "title", {0, 0}, {1200, 100})->AddComponent<Text>([](Text& t) {
    t.text = "کارتون‌های قصه‌های کودکانه";
    t.fontSize = 56;
    t.alignment = TextAnchor::MiddleCenter;
    t.rightToLeft = true;
  });
  const char* words[] = {"شنل قرمزی", "گرگ ناقلا", "خرگوش بازیگوش", "مادربزرگ مهربان", "جنگل سبز", "قورباغه‌ی خوش‌آواز",
                         "پروانه‌ی رنگی", "سبد گل"};
  for (int i = 0; i < 40; ++i) {
    const int col = i % 8, row = i / 8;
    GameObject* entry = element(canvas, "Entry", {-770.0f + col * 220.0f, 300.0f - row * 180.0f}, {200, 170});
    entry->AddComponent<Image>([](Image& im) { im.color = {1, 1, 1, 0.9f}; });
    auto icon = std::make_shared<Texture>(128, 128);
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) {
        const int dx = x - 64, dy = y - 64;
        const bool inside = dx * dx + dy * dy < 60 * 60;
        icon->SetPixel(x, y, {static_cast<std::uint8_t>(40 + i * 5), static_cast<std::uint8_t>(x * 2),
                              static_cast<std::uint8_t>(y * 2), static_cast<std::uint8_t>(inside ? 255 : 0)});
      }
    element(entry, "icon", {0, 20}, {110, 110})->AddComponent<Image>([&](Image& im) { im.sprite = Sprite::Create(icon); });
    element(entry, "title", {0, -62}, {196, 44})->AddComponent<Text>([&](Text& t) {
      t.text = std::string(words[i % 8]) + " " + std::to_string(i + 1);
      t.fontSize = 24;
      t.alignment = TextAnchor::MiddleCenter;
      t.rightToLeft = true;
      t.color = {0.1f, 0.1f, 0.1f, 1};
    });
  }
}

void BM_HubCategoryPageFrame(benchmark::State& state) {
  Engine engine(bench_support::BenchEngineOptions("storybook-render-bench"));
  auto host = OffscreenHost();
  host->Attach(engine);
  BuildCategoryPage();
  for (int i = 0; i < 3; ++i) {
    host->PumpEvents();
    engine.Step();
    host->Present();
  }
  MeasureFrames(state, engine, *host);
  host.reset();
}
BENCHMARK(BM_HubCategoryPageFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

using bench_support::ReadFile;
using bench_support::Replace;

// The hub's own scene file with the content server's catalogue, answered through the scripted transport,
// after the splash (which brings the cross-promotion overlay and the other lasting services).
void BM_HubCategoryPageFromSceneFile(benchmark::State& state) {
  PlayerRun run;
  platform::Services::SetBrowser(std::make_shared<platform::ScriptedBrowser>());
  auto scripted = std::make_unique<ScriptedTransport>();
  ScriptedTransport& net = *scripted;
  Http::Install(std::move(scripted));
  const std::filesystem::path content = STORYBOOK_CONTENT_DIR;
  const std::string hub = "http://hub.bench";
  const std::string link = hub + "#" + hub + "#50";
  net.Answer(run.settings.Text("hosts.toons", "") + "/velmoralink.txt", ScriptedAnswer::Ok(link));
  net.Answer(run.settings.Text("hosts.messages", "") + "/velmoralink.txt", ScriptedAnswer::Ok(link));
  net.Answer(hub + "/storage/json_v2/json_ver/7.txt", ScriptedAnswer::Ok(ReadFile(content / "hub/data/version.json")));
  std::string data = ReadFile(content / "hub/data/gamedata.json");
  Replace(data, "{{base:toons}}", "http://toons.bench");
  net.Answer(hub + "/storage/json_v2/json_data/7.txt", ScriptedAnswer::Ok(data));
  for (const auto& entry : std::filesystem::directory_iterator(content / "hub/storage/images"))
    net.Answer(hub + "/storage/images/" + entry.path().filename().string(), ScriptedAnswer::Ok(ReadFile(entry.path())));
  SceneManager::LoadScene(0);
  for (int i = 0; i < 600 && SceneManager::GetActiveScene().name != "00"; ++i) run.Frame();
  SceneManager::LoadScene("VelmoraScene");
  const char* list = "VelmoraMenu/MenuCanvas/GradeUI/Scroll View/Viewport/Content";
  GameObject* entries = nullptr;
  for (int i = 0; i < 600 && !(entries && entries->transform().childCount() == 12); ++i) {
    run.Frame();
    entries = GameObject::Find(list);
  }
  if (!entries || entries->transform().childCount() != 12) {
    state.SkipWithError("the category page did not come up");
    return;
  }
  run.Frames(120);  // the entries popped in and their icons shown
  Measure(state, run);
  state.counters["category_entries"] = entries->transform().childCount();
  Http::Uninstall();
}
BENCHMARK(BM_HubCategoryPageFromSceneFile)->UseManualTime()->Unit(benchmark::kMillisecond);

// From nothing to the start menu drawn: the window, the engine, the splash (on the virtual clock its waits
// cost no wall time) and the start menu's first frame.
void BM_StartUpToFirstDrawnStartMenu(benchmark::State& state) {
  for (auto _ : state) {
    PlayerRun run;
    SceneManager::LoadScene(0);
    while (SceneManager::GetActiveScene().name != "00") run.Frame();
    run.Frame();
  }
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_StartUpToFirstDrawnStartMenu)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
