// Frame budgets of the app beside their floors, each measured in the same run:
//  - the hub frame with 200 item entries waiting for their icons and the cross-promotion overlay shown (the
//    player's scene files from the splash, the catalogue through the scripted transport), against an empty
//    frame of the engine;
//  - 200 icon downloads in flight on loopback through the hub's icon routine and the real transport: the
//    main thread's CPU time per frame while they run against the engine's empty frame, and the wall time
//    until all are shown against a plain libcurl multi loop with the same options fetching the same files;
//  - the player's launch to an interactive start menu, headless and windowed (offscreen: no display here),
//    against the process start of an empty C++ program.
// Times are the main thread's CPU time unless they say wall.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <dirent.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/BuildListSource.h"
#include "app/Settings.h"
#include "app/SettingsBindings.h"
#include "app/SubsystemLinks.h"
#include "bench/support/AllocationCounter.h"
#include "bench/support/BenchEngine.h"
#include "bench/support/Catalogue.h"
#include "bench/support/Floor.h"
#include "bench/support/TextFiles.h"
#include "engine/Engine.h"
#include "engine/core/BackgroundJobs.h"
#include "engine/http/CurlTransport.h"
#include "engine/http/Http.h"
#include "engine/http/ScriptedTransport.h"
#include "engine/media/Resources.h"
#include "engine/media/Texture.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "hub/IconCacheWrites.h"
#include "hub/ListEntry.h"
#include "hub/MainMenuController.h"
#include "platform/Services.h"
#include "platform/browser/ScriptedBrowser.h"
#include "tests/engine/http/LoopbackServer.h"
#include "tests/support/XServer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using bench_support::FigureAndFloor;
using Wall = std::chrono::steady_clock;
const fs::path kAssets = STORYBOOK_ASSETS;
const fs::path kContent = STORYBOOK_CONTENT;

using bench_support::ReadFile;
using bench_support::Replace;

// Main-thread CPU time of `frames` steps of an engine with nothing in it, in seconds per frame. Run after the
// figure's engine is gone (one engine at a time).
double EmptyFrameSeconds(int frames) {
  engine::Engine engine(bench_support::BenchEngineOptions("storybook-bench-empty"));
  engine.Step();
  const double start = FigureAndFloor::ThreadSeconds();
  for (int i = 0; i < frames; ++i) engine.Step();
  return (FigureAndFloor::ThreadSeconds() - start) / frames;
}

// ---------------------------------------------------------------------------------------------------------
// The hub frame.

constexpr int kItems = 200;

void BM_HubFrameWith200DeferredItemsAndCrossPromotion(benchmark::State& state) {
  FigureAndFloor timing;
  double entries = 0, crossRequests = 0;
  {
    engine::Resources::SetRoot(kAssets);
    storybook::Settings settings;
    settings.LoadDefaults(kAssets / "settings");
    auto list = storybook::SceneFileScenes(kAssets);
    if (!list) {
      state.SkipWithError(list.error().c_str());
      return;
    }
    int hubIndex = 0;
    for (size_t i = 0; i < list->scenes.size(); ++i)
      if (list->scenes[i].name == "VelmoraScene") hubIndex = static_cast<int>(i);
    // Every kind of the overlay on in the hub.
    std::string flags;
    for (int i = 0; i < static_cast<int>(list->scenes.size()); ++i) flags += std::string(i ? "#" : "") + (i == hubIndex ? "1" : "0");
    for (const char* kind : {"Banner", "Icon", "Vertical", "Horizontal"}) {
      settings.Set(std::string("CrossAds.") + kind + "Active", true);
      settings.Set(std::string("CrossAds.") + kind + "Scenes", boost::json::string(flags));
      settings.Set(std::string("CrossAds.") + kind + "ScenesName", "VelmoraScene");
    }
    settings.Resolve();
    const auto bindings = storybook::SettingsBindings::Standard();
    engine::EngineOptions o = bench_support::BenchEngineOptions("storybook-bench-hub-frame");
    fs::remove_all(o.dataFolder);
    o.buildList = bindings.Wrap(std::move(list->scenes), settings);
    engine::Engine engine(std::move(o));
    LinkSubsystems();  // as the player does: the backend reads the menu's host through it
    platform::Services::SetBrowser(std::make_shared<platform::ScriptedBrowser>());
    auto scripted = std::make_unique<engine::ScriptedTransport>();
    engine::ScriptedTransport& net = *scripted;
    engine::Http::Install(std::move(scripted));

    const std::string hub = "http://hub.bench";
    const std::string link = hub + "#" + hub + "#50";
    net.Answer(settings.Text("hosts.toons") + "/velmoralink.txt", engine::ScriptedAnswer::Ok(link));
    net.Answer(settings.Text("hosts.messages") + "/velmoralink.txt", engine::ScriptedAnswer::Ok(link));
    net.Answer(hub + "/storage/json_v2/json_ver/7.txt", engine::ScriptedAnswer::Ok(R"({"version":3})"));
    net.Answer(hub + "/storage/json_v2/json_data/7.txt",
               engine::ScriptedAnswer::Ok(bench_support::GameDataDocumentText({.items = kItems})));
    const std::string cross = settings.Text("hosts.cross_promotion");
    std::string crossList = ReadFile(kContent / "cross_promotion/lists/cross_ads.json");
    Replace(crossList, "{{base:toons}}", "http://toons.bench");
    for (int market = 0; market < 5; ++market)
      net.Answer(cross + "/ads_v2/" + std::to_string(market) + "/" + settings.Text("app.packageId"),
                 engine::ScriptedAnswer::Ok(crossList));
    for (const auto& entry : fs::directory_iterator(kContent / "cross_promotion/storage/images"))
      net.Answer(cross + "/storage/images/" + entry.path().filename().string(),
                 engine::ScriptedAnswer::Ok(ReadFile(entry.path())));

    engine::SceneManager::LoadScene(0);
    for (int i = 0; i < 900 && engine::SceneManager::GetActiveScene().name != "00"; ++i) engine.Step();
    engine::SceneManager::LoadScene("VelmoraScene");
    velmora::MainMenuController* menu = nullptr;
    for (int i = 0; i < 900; ++i) {
      engine.Step();
      menu = velmora::MainMenuController::Instance.get().get();
      if (menu && menu->JsonData.Animations.size() == kItems && menu->categoryObjectParent &&
          menu->categoryObjectParent->childCount() > 0)
        break;
    }
    if (!menu || menu->JsonData.Animations.size() != kItems || !menu->AnimationObjectParent) {
      state.SkipWithError("the hub's catalogue did not come up");
      return;
    }
    {
      engine::World::HookScope hook(engine.world());
      menu->OnClickCategory2(1);  // the category every item is in
    }
    for (int i = 0; i < 900 && menu->AnimationObjectParent->childCount() < kItems; ++i) engine.Step();
    for (int i = 0; i < 120; ++i) engine.Step();  // popped in, ready, the first five icons asked for
    entries = static_cast<double>(menu->AnimationObjectParent->childCount());
    for (const auto& r : net.requests()) crossRequests += r.request.url.starts_with(cross) ? 1 : 0;
    for (auto _ : state) timing.Figure(state, [&] { engine.Step(); });
    engine::Http::Uninstall();
  }
  const double empty = EmptyFrameSeconds(static_cast<int>(std::min<benchmark::IterationCount>(state.iterations(), 20000)));
  // The floor was measured apart (after the hub's engine: one engine at a time), not in each iteration.
  timing.Report(state);
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["floor_us"] = empty * 1e6;
  state.counters["ratio"] = empty > 0 ? timing.figureSeconds() / n / empty : 0;
  state.counters["item_entries"] = entries;
  state.counters["cross_requests"] = crossRequests;
}
BENCHMARK(BM_HubFrameWith200DeferredItemsAndCrossPromotion)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------------------------------------
// 200 icon downloads.

constexpr int kIcons = 200;

std::string IconPng(int i) {
  engine::Texture t(128, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x)
      t.SetPixel(x, y, {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(x * 2), static_cast<std::uint8_t>(y * 2),
                        255});
  const std::vector<std::uint8_t> png = t.EncodeToPNG();
  return std::string(png.begin(), png.end());
}

class IconHolder : public engine::Component {};

// The process's threads, by id.
std::set<pid_t> ThreadIds() {
  std::set<pid_t> ids;
  if (DIR* d = ::opendir("/proc/self/task")) {
    while (dirent* e = ::readdir(d))
      if (e->d_name[0] != '.') ids.insert(static_cast<pid_t>(std::stol(e->d_name)));
    ::closedir(d);
  }
  return ids;
}

bool PinThread(pid_t thread, int cpu) {
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  return ::sched_setaffinity(thread, sizeof set, &set) == 0;
}

// The app (this thread, and every thread it starts from now on) on the first core the process may use, the
// loopback servers' threads on the second, so the servers' work does not count as the app's. With a single
// core allowed, both share it. The thread's former cores come back when it ends.
class AppAndServerCores {
 public:
  AppAndServerCores() {
    CPU_ZERO(&before_);
    ::sched_getaffinity(0, sizeof before_, &before_);
    for (int cpu = 0; cpu < CPU_SETSIZE && server_ < 0; ++cpu)
      if (CPU_ISSET(cpu, &before_)) (app_ < 0 ? app_ : server_) = cpu;
    if (server_ >= 0) PinThread(0, app_);
    threadsBefore_ = ThreadIds();
  }
  ~AppAndServerCores() { ::sched_setaffinity(0, sizeof before_, &before_); }
  // Moves the threads started since construction away: the servers' listening threads, and the worker pools
  // those start on their own (their later threads inherit the core), until no new thread has come for 50 ms.
  void MoveNewThreadsToServerCore() {
    if (server_ < 0) return;
    std::set<pid_t> moved;
    for (int quiet = 0; quiet < 5;) {
      bool found = false;
      for (pid_t id : ThreadIds())
        if (!threadsBefore_.count(id) && moved.insert(id).second) found = PinThread(id, server_) || true;
      quiet = found ? 0 : quiet + 1;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  int app() const { return app_; }
  int server() const { return server_ < 0 ? app_ : server_; }

 private:
  cpu_set_t before_;
  int app_ = -1, server_ = -1;
  std::set<pid_t> threadsBefore_;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}
size_t OnHeader(char*, size_t size, size_t count, void*) { return size * count; }

// The transport's options (engine/http/CurlTransport.cpp) on a plain multi handle on this thread, kept from
// one batch to the next as the transport keeps its own (so both reuse their connections).
class PlainMultiLoop {
 public:
  PlainMultiLoop() : multi_(curl_multi_init()) {}
  ~PlainMultiLoop() { curl_multi_cleanup(multi_); }
  PlainMultiLoop(const PlainMultiLoop&) = delete;
  PlainMultiLoop& operator=(const PlainMultiLoop&) = delete;

  // Wall seconds to fetch every icon, and to decode them after (on this thread, as a second reference: the
  // engine's path decodes every icon too); false when one failed.
  bool Fetch(const testing_support::LoopbackServer& server, double& seconds, double& decodeSeconds) {
    std::vector<CURL*> easies;
    std::vector<std::string> bodies(kIcons);
    std::vector<std::string> urls;
    std::vector<std::array<char, CURL_ERROR_SIZE>> errors(kIcons);
    const auto start = Wall::now();
    for (int i = 0; i < kIcons; ++i) {
      urls.push_back(server.Url("/content/icon" + std::to_string(i) + ".png"));
      CURL* e = curl_easy_init();
      curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
      curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
      curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
      curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
      curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(velmora::kMaxIconFileBytes));
      curl_easy_setopt(e, CURLOPT_URL, urls.back().c_str());
      curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(velmora::kIconTimeoutSeconds * 1000));
      curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errors[static_cast<size_t>(i)].data());
      curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
      curl_easy_setopt(e, CURLOPT_WRITEDATA, &bodies[static_cast<size_t>(i)]);
      curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
      curl_multi_add_handle(multi_, e);
      easies.push_back(e);
    }
    int running = 1, ok = 0;
    while (running > 0) {
      curl_multi_perform(multi_, &running);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) ok += msg->msg == CURLMSG_DONE && msg->data.result == CURLE_OK;
      if (running > 0) curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    seconds = std::chrono::duration<double>(Wall::now() - start).count();
    const auto decodeStart = Wall::now();
    for (const std::string& body : bodies) ok -= engine::Texture::Decode(body) ? 0 : 1;
    decodeSeconds = std::chrono::duration<double>(Wall::now() - decodeStart).count();
    for (CURL* e : easies) {
      curl_multi_remove_handle(multi_, e);
      curl_easy_cleanup(e);
    }
    return ok == kIcons;
  }

 private:
  CURLM* multi_;
};

void BM_200IconDownloadsInFlight(benchmark::State& state) {
  AppAndServerCores cores;
  // A worker per connection: an idle keep-alive connection holds its worker.
  testing_support::LoopbackServer server(256);
  // The plain loop's own server: the transport's idle connections hold workers of the first.
  testing_support::LoopbackServer plainServer(256);
  cores.MoveNewThreadsToServerCore();
  for (int i = 0; i < kIcons; ++i) {
    const std::string png = IconPng(i);
    server.SetContent("icon" + std::to_string(i) + ".png", png, "image/png");
    plainServer.SetContent("icon" + std::to_string(i) + ".png", png, "image/png");
  }
  PlainMultiLoop plain;
  double emptyFrame = 0, busyFrames = 0, busyFrameSeconds = 0, longestFrame = 0, engineWall = 0, plainWall = 0,
         plainDecode = 0, writtenAfterShown = 0;
  std::uint64_t busyAllocations = 0;
  std::vector<double> frameTimes;
  {
    engine::EngineOptions o = bench_support::BenchEngineOptions("storybook-bench-icons");
    // The real clock, as the player runs by default: on the virtual one a frame waits for the background
    // work of the frame before (the icons' cache writes), which is lockstep for tests, not frame cost.
    o.clock = engine::EngineOptions::ClockKind::Real;
    fs::remove_all(o.dataFolder);
    engine::Engine engine(std::move(o));
    engine::Http::Install(std::make_unique<engine::CurlTransport>());
    engine.Step();
    constexpr int kEmptyFrames = 2000;
    const double start = FigureAndFloor::ThreadSeconds();
    for (int i = 0; i < kEmptyFrames; ++i) engine.Step();
    emptyFrame = (FigureAndFloor::ThreadSeconds() - start) / kEmptyFrames;

    IconHolder* holder = engine::GameObject::Create("icons")->AddComponent<IconHolder>();
    std::vector<engine::Image*> images;
    for (int i = 0; i < kIcons; ++i)
      images.push_back(engine::GameObject::Create("icon" + std::to_string(i))->AddComponent<engine::Image>());
    for (auto _ : state) {
      for (engine::Image* image : images) image->sprite = nullptr;
      const auto began = Wall::now();
      for (int i = 0; i < kIcons; ++i)
        holder->StartRoutine(velmora::DownloadIcon(engine::Ref<engine::Image>(images[static_cast<size_t>(i)]),
                                                   server.Url("/content/icon" + std::to_string(i) + ".png"),
                                                   "icon_" + std::to_string(i) + ".jpg", velmora::IconFormat::Jpeg));
      // Frames back to back with a millisecond of idle between them, until every icon shows.
      int shown = 0;
      for (int frame = 0; frame < 20000 && shown < kIcons; ++frame) {
        const std::uint64_t allocations = bench_support::ThreadAllocations();
        const double f0 = FigureAndFloor::ThreadSeconds();
        engine.Step();
        const double f = FigureAndFloor::ThreadSeconds() - f0;
        busyAllocations += bench_support::ThreadAllocations() - allocations;
        busyFrameSeconds += f;
        busyFrames += 1;
        longestFrame = std::max(longestFrame, f);
        frameTimes.push_back(f);
        shown = static_cast<int>(std::count_if(images.begin(), images.end(), [](engine::Image* im) { return im->sprite != nullptr; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      const double wall = std::chrono::duration<double>(Wall::now() - began).count();
      if (shown < kIcons) {
        state.SkipWithError("not every icon was shown");
        break;
      }
      engineWall += wall;
      state.SetIterationTime(wall);
      state.PauseTiming();
      // The batch's cache writes run to their end before the floor, so they do not share its core: frames
      // go on until every job is over, the deliveries included.
      const auto shownAt = Wall::now();
      while (engine.jobs().pendingCount() > 0 || velmora::IconCacheWrites::Waiting() > 0) {
        engine.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      writtenAfterShown += std::chrono::duration<double>(Wall::now() - shownAt).count();
      double plainSeconds = 0, decodeSeconds = 0;
      if (!plain.Fetch(plainServer, plainSeconds, decodeSeconds)) {
        state.SkipWithError("the plain loop failed");
        break;
      }
      plainWall += plainSeconds;
      plainDecode += decodeSeconds;
      state.ResumeTiming();
    }
    engine::Http::Uninstall();
  }
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["engine_all_shown_wall_ms"] = engineWall / n * 1e3;
  state.counters["floor_plain_multi_wall_ms"] = plainWall / n * 1e3;
  state.counters["ratio_to_plain_loop"] = plainWall > 0 ? engineWall / plainWall : 0;
  state.counters["plain_then_decode_wall_ms"] = (plainWall + plainDecode) / n * 1e3;
  // The floor: the plain loop plus decoding the same pictures (the engine's path decodes every icon).
  state.counters["ratio_to_plain_then_decode"] = plainWall + plainDecode > 0 ? engineWall / (plainWall + plainDecode) : 0;
  state.counters["plain_decode_ms"] = plainDecode / n * 1e3;
  // From all shown to every cache file written (outside the figure).
  state.counters["cache_written_after_shown_ms"] = writtenAfterShown / n * 1e3;
  state.counters["app_cpu"] = cores.app();
  state.counters["server_cpu"] = cores.server();
  state.counters["frame_mean_us"] = busyFrames > 0 ? busyFrameSeconds / busyFrames * 1e6 : 0;
  state.counters["frame_longest_us"] = longestFrame * 1e6;
  if (!frameTimes.empty()) {
    std::sort(frameTimes.begin(), frameTimes.end());
    state.counters["frame_p99_us"] = frameTimes[frameTimes.size() * 99 / 100] * 1e6;
  }
  state.counters["floor_empty_frame_us"] = emptyFrame * 1e6;
  state.counters["frames"] = busyFrames / n;
  state.counters["allocs_per_frame"] = busyFrames > 0 ? static_cast<double>(busyAllocations) / busyFrames : 0;
}
BENCHMARK(BM_200IconDownloadsInFlight)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// ---------------------------------------------------------------------------------------------------------
// The player's launch.

// Wall seconds from spawn to exit, and the child's CPU seconds (user and system); false when it did not
// exit with status 0.
bool Launch(const std::vector<std::string>& args, double& seconds, double* cpuSeconds = nullptr) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto start = Wall::now();
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  seconds = std::chrono::duration<double>(Wall::now() - start).count();
  const auto sec = [](timeval t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  if (cpuSeconds) *cpuSeconds = sec(usage.ru_utime) + sec(usage.ru_stime);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A first start each time (a kept data folder would bring the rating prompt up): launched until the start
// menu takes a tap. On a first start the cartoon promotion opens over the menu, so the first thing a tap
// reaches is its close button; the script waits for that, then quits. Beside it, the spawn and exit of an
// empty C++ program, alternating with the player's launches.
void LaunchToInteractiveStartMenu(benchmark::State& state, bool windowed) {
  const fs::path dir = fs::temp_directory_path() / (windowed ? "storybook-bench-launch-window" : "storybook-bench-launch");
  fs::create_directories(dir);
  const fs::path script = dir / "start-menu.json";
  std::ofstream(script) << R"([{"action": "wait-active", "path": "VelmoraAds/Panel/Close", "tappable": true, "timeout": 5},
                              {"action": "quit"}])";
  std::vector<std::string> args = {STORYBOOK_BINARY, windowed ? "--offscreen" : "--headless", "--script",
                                   script.string(), "--data-dir", (dir / "data").string(), "--log",
                                   (dir / "log.txt").string(), "--assets", kAssets.string(), "--seed", "1"};
  setenv("XDG_RUNTIME_DIR", "/tmp", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  double launches = 0, empties = 0, cpu = 0;
  for (auto _ : state) {
    fs::remove_all(dir / "data");
    double seconds = 0, cpuSeconds = 0;
    if (!Launch(args, seconds, &cpuSeconds)) {
      state.SkipWithError("storybook did not reach an interactive start menu (see its log)");
      return;
    }
    state.SetIterationTime(seconds);
    launches += seconds;
    cpu += cpuSeconds;
    double empty = 0;
    if (!Launch({EMPTY_PROGRAM}, empty)) {
      state.SkipWithError("the empty program did not run");
      return;
    }
    empties += empty;
  }
  state.counters["floor_empty_program_ms"] = empties / static_cast<double>(state.iterations()) * 1e3;
  state.counters["ratio"] = empties > 0 ? launches / empties : 0;
  // Most of the wall time is frames at the display rate (the splash's analytics check, the start menu's
  // load and its promotion coming up); this is the work the process itself did in that time.
  state.counters["child_cpu_ms"] = cpu / static_cast<double>(state.iterations()) * 1e3;
}
void BM_LaunchToInteractiveStartMenuHeadless(benchmark::State& state) { LaunchToInteractiveStartMenu(state, false); }
void BM_LaunchToInteractiveStartMenuWindowed(benchmark::State& state) { LaunchToInteractiveStartMenu(state, true); }
BENCHMARK(BM_LaunchToInteractiveStartMenuHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LaunchToInteractiveStartMenuWindowed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// An idle start menu (the cartoon promotion closed by no one, its decorations pulsing) costs the CPU time of
// its frames: two launches alternate, one quitting as soon as the menu takes a tap and one idling there
// `kIdleSeconds` longer, and the difference of their CPU time is the idle seconds' share. The floor is the
// same difference for the headless player (frames without drawing).
constexpr double kIdleSeconds = 5;

double IdleCpuPerSecond(benchmark::State& state, const std::string& mode, const fs::path& dir) {
  fs::create_directories(dir);
  const fs::path quick = dir / "quick.json", idle = dir / "idle.json";
  const std::string menu = R"({"action": "wait-active", "path": "VelmoraAds/Panel/Close", "tappable": true, "timeout": 10})";
  std::ofstream(quick) << "[" << menu << R"(, {"action": "quit"}])";
  std::ofstream(idle) << "[" << menu << R"(, {"after": )" << kIdleSeconds << R"(, "action": "quit"}])";
  const auto args = [&](const fs::path& script) {
    return std::vector<std::string>{STORYBOOK_BINARY, mode, "--script", script.string(), "--data-dir",
                                    (dir / "data").string(), "--log", (dir / "log.txt").string(),
                                    "--assets", kAssets.string(), "--seed", "1"};
  };
  double quickCpu = 0, idleCpu = 0, seconds = 0;
  fs::remove_all(dir / "data");
  if (!Launch(args(quick), seconds, &quickCpu)) return -1;
  fs::remove_all(dir / "data");
  if (!Launch(args(idle), seconds, &idleCpu)) return -1;
  (void)state;
  return std::max(0.0, idleCpu - quickCpu) / kIdleSeconds;
}

// Offscreen (arg 0), or in a window on a 1366 x 768 Xvfb with a window manager (arg 1; skipped without Xvfb).
void BM_IdleStartMenuCpuPerSecond(benchmark::State& state) {
  setenv("XDG_RUNTIME_DIR", "/tmp", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const bool onX = state.range(0) == 1;
  std::unique_ptr<testing_support::XServer> x;
  if (onX) {
    x = testing_support::XServer::Start(1366, 768);
    if (!x) {
      state.SkipWithError("no Xvfb or window manager");
      return;
    }
    setenv("DISPLAY", x->display().c_str(), 1);
  }
  struct Unset {
    bool on;
    ~Unset() {
      if (on) unsetenv("DISPLAY");
    }
  } unset{onX};
  const std::string mode = onX ? "--settings=" + (kAssets / "scripts" / "browser-stand-in.json").string() : "--offscreen";
  const fs::path dir = fs::temp_directory_path() / "storybook-bench-idle";
  double windowed = 0, headless = 0;
  for (auto _ : state) {
    const double w = IdleCpuPerSecond(state, mode, dir / (onX ? "xvfb" : "offscreen"));
    const double h = IdleCpuPerSecond(state, "--headless", dir / "headless");
    if (w < 0 || h < 0) {
      state.SkipWithError("storybook did not reach an interactive start menu (see its log)");
      return;
    }
    windowed += w;
    headless += h;
    state.SetIterationTime(w);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["cpu_s_per_s"] = windowed / n;
  state.counters["floor_headless_cpu_s_per_s"] = headless / n;
}
BENCHMARK(BM_IdleStartMenuCpuPerSecond)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
