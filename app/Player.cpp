#include "app/Player.h"
#include "app/SubsystemLinks.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "app/BuildListSource.h"
#include "app/CommandLine.h"
#include "app/HeadlessSystem.h"
#include "app/IdlePrefetch.h"
#include "engine/input/KeyboardFocus.h"
#include "story/ParentsCorner.h"
#include "platform/gate/ParentalGate.h"
#include "app/LockstepTransport.h"
#include "engine/video/VideoPlayer.h"
#include "app/PlayerScript.h"
#include "app/PlayerWindow.h"
#include "app/RecordedAnalytics.h"
#include "app/Result.h"
#include "app/ScriptRunner.h"
#include "app/Settings.h"
#include "app/SettingsBindings.h"
#include "app/Signals.h"
#include "app/TextFile.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/http/CurlTransport.h"
#include "engine/http/HttpService.h"
#include "engine/media/DecodedPictures.h"
#include "engine/media/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "platform/Services.h"
#include "platform/adnetworks/SimulatedAdNetworks.h"
#include "platform/analytics/AnalyticsEventLog.h"
#include "platform/analytics/DesktopEventAnalytics.h"
#include "platform/analytics/DesktopProgressionAnalytics.h"
#include "platform/browser/ChromiumBrowser.h"
#include "platform/browser/DesktopBrowser.h"
#include "platform/devtools/SharedBrowser.h"
#include "platform/webview/ChromiumWebView.h"
#include "platform/webview/DesktopWebView.h"
#include "platform/system/DesktopSystem.h"

namespace storybook {
namespace {

// The one line that chooses where scenes come from.
const BuildListSource kBuildListSource = SceneFilesOrBuiltIn;

int Refuse(const std::string& message) {
  std::fprintf(stderr, "storybook: %s\n", message.c_str());
  return kExitUsage;
}

// The build index of --start-scene.
Result<int> StartIndex(const std::vector<engine::SceneDefinition>& scenes, const std::string& wanted) {
  for (size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i].name == wanted) return static_cast<int>(i);
  int index = -1;
  if (!wanted.empty() && wanted.size() < 6 && wanted.find_first_not_of("0123456789") == std::string::npos)
    index = std::stoi(wanted);
  if (index >= 0 && index < static_cast<int>(scenes.size())) return index;
  return Result<int>::Failure("--start-scene: no scene named or numbered '" + wanted + "' in the build list");
}

// Closes the log file after the engine has written its last line.
struct LogFile {
  std::FILE* file = nullptr;
  ~LogFile() {
    if (!file) return;
    engine::Debug::SetOutput(nullptr);
    std::fclose(file);
  }
};

// The simulated ad networks' answers from the settings.
Result<platform::SimulatedAdSettings> SimulatedAds(const Settings& settings) {
  std::string error;
  std::optional<platform::SimulatedAdSettings> ads =
      platform::ReadSimulatedAdSettings(settings.Text("adnetworks.simulated", "{}"), &error);
  if (!ads) return Result<platform::SimulatedAdSettings>::Failure("adnetworks.simulated: " + error);
  ads->autoClose = ads->autoClose || settings.Bool("adnetworks.autoClose");
  return std::move(*ads);
}

// Pages open in a real Chromium when one is found (headless: one process for the in-app browser and the web views;
// on a display: one per page in a locked window, and a headless one for the web views; started on first use); otherwise, or when the settings ask for them, in the stand-ins, which log the address and let
// the script's browser steps close the page as a user would.
void InstallBrowser(const Settings& settings, bool onScreen) {
  std::filesystem::path chromium;
  if (!settings.Bool("browser.standIn")) {
    chromium = platform::devtools::DevToolsClient::Find(settings.Text("browser.path"));
    if (chromium.empty()) engine::Debug::LogWarning("Browser: no Chromium found (browser.path, PATH); pages open in the stand-ins");
  }
  if (chromium.empty()) {
    platform::Services::SetBrowser(std::make_shared<platform::DesktopBrowser>());
    platform::Services::SetWebView(std::make_shared<platform::DesktopWebViewService>());
    return;
  }
  platform::devtools::SharedBrowserOptions options;
  options.executable = chromium;
  // A window of its own only beside the player's window on a display.
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  options.headless = !onScreen || !((display && *display) || (wayland && *wayland));
  auto browser = std::make_shared<platform::devtools::SharedBrowser>(options);
  platform::Services::SetBrowser(std::make_shared<platform::ChromiumBrowser>(browser));
  // The web views are drawn by the app from their pictures: on a display they have a headless browser of
  // their own (with sound), so no window of theirs ever shows.
  if (!options.headless) {
    options.headless = true;
    options.muted = false;
    browser = std::make_shared<platform::devtools::SharedBrowser>(std::move(options));
  }
  platform::Services::SetWebView(std::make_shared<platform::ChromiumWebViewService>(browser));
}

void InstallServices(const PlayerOptions& o, const Settings& settings, const std::shared_ptr<EventsFile>& events,
                     const std::shared_ptr<EventJournal>& journal, bool onScreen, platform::SimulatedAdSettings ads) {
  // Without a window on screen no one presses a placeholder ad's close control.
  if (!onScreen) ads.autoClose = true;
  platform::Services::SetSimulatedAdNetworks(std::make_shared<platform::SimulatedAdNetworks>(std::move(ads)));

  platform::DesktopSystemOptions system;
  system.packageId = settings.Text("app.packageId", system.packageId);
  system.versionName = settings.Text("app.versionName", system.versionName);
  system.dataFolder = o.dataDir;
  std::shared_ptr<platform::SystemService> desktop = std::make_shared<platform::DesktopSystem>(std::move(system));
  // Addresses open in the desktop's browser only when a person is looking at a window.
  if (onScreen) platform::Services::SetSystem(std::move(desktop));
  else platform::Services::SetSystem(std::make_shared<HeadlessSystem>(std::move(desktop)));
  InstallBrowser(settings, onScreen);
  // Every address the app opens outside itself asks a grown-up first; the gate's seed follows the run's.
  if (settings.Bool("parentalGate.enabled", true))
    platform::Services::SetParentalGate(std::make_shared<platform::ParentalGate>(o.seed ? *o.seed : std::random_device{}()));

  const bool fail = settings.Bool("analytics.failDependencyCheck");
  auto log = std::make_shared<platform::AnalyticsEventLog>(o.dataDir / "analytics.jsonl");
  auto desktopEvents = std::make_shared<platform::DesktopEventAnalytics>(log, fail);
  const auto check = o.fixedDt ? RecordedEventAnalytics::Check::NextFrame : RecordedEventAnalytics::Check::AsTheServiceAnswers;
  platform::Services::SetEventAnalytics(std::make_shared<RecordedEventAnalytics>(
      desktopEvents, events, check,
      fail ? platform::DependencyStatus::UnavailableOther : platform::DependencyStatus::Available, journal));
  platform::Services::SetProgressionAnalytics(std::make_shared<RecordedProgressionAnalytics>(
      std::make_shared<platform::DesktopProgressionAnalytics>(log), events, journal));

  const int64_t pictureMiB = std::clamp<int64_t>(settings.Int("media.maxDecodedPictureMiB", 256), 0, 65536);
  engine::decoded_pictures::SetMaxBytes(static_cast<size_t>(pictureMiB) << 20);

  std::unique_ptr<engine::HttpTransport> transport = std::make_unique<engine::CurlTransport>();
  if (o.fixedDt) {
    const auto maxWait = std::chrono::milliseconds(settings.Int("player.lockstepMaxWaitMs", 30000));
    transport = std::make_unique<LockstepTransport>(std::move(transport), maxWait);
  }
  engine::HttpService::Install(std::move(transport));
}

}  // namespace

int RunPlayer(int argc, const char* const* argv) {
  const Result<PlayerOptions> parsed = ParseCommandLine(argc, argv);
  if (!parsed) return Refuse(parsed.error());
  const PlayerOptions& o = *parsed;
  if (o.help) {
    std::fputs(HelpText().c_str(), stdout);
    return kExitOk;
  }

  LogFile logFile;
  if (o.logFile) {
    logFile.file = std::fopen(o.logFile->c_str(), "wb");
    if (!logFile.file) return Refuse("cannot write the log file " + o.logFile->string());
    engine::Debug::SetOutput(logFile.file);
  }

  engine::Debug::Log("Player: assets from " + o.assetsDir.string() + ", data folder " + o.dataDir.string());
  Settings settings;
  if (auto r = settings.LoadDefaults(o.assetsDir / "settings"); !r) return Refuse(r.error());
  for (const std::filesystem::path& file : o.settingsFiles)
    if (auto r = settings.Override(file); !r) return Refuse(r.error());
  if (o.hostsFile)
    if (auto r = settings.ApplyHosts(*o.hostsFile); !r) return Refuse(r.error());
  if (auto r = settings.Resolve(); !r) return Refuse(r.error());
  const SettingsBindings bindings = SettingsBindings::Standard();
  for (const std::string& problem : bindings.Problems(settings)) engine::Debug::LogWarning(problem);
  // The window's class (X11) and app id (Wayland), which the desktop matches to the desktop entry of that name;
  // SDL reads its hints from the environment, and one set by the user stays.
  const std::string appId = settings.Text("app.packageId", "org.storybook.redhood");
  ::setenv("SDL_VIDEO_X11_WMCLASS", appId.c_str(), 0);
  ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId.c_str(), 0);
  const Result<platform::SimulatedAdSettings> simulatedAds = SimulatedAds(settings);
  if (!simulatedAds) return Refuse(simulatedAds.error());

  std::optional<ScriptRunner> script;
  if (o.scriptFile) {
    const Result<std::string> text = ReadTextFile(*o.scriptFile, kMaxScriptBytes);
    if (!text) return Refuse(text.error());
    Result<std::vector<ScriptStep>> steps = ParseScript(*text, o.scriptFile->string());
    if (!steps) return Refuse(steps.error());
    script.emplace(std::move(*steps));
  }

  std::shared_ptr<EventsFile> events;
  if (o.eventsFile) {
    Result<std::shared_ptr<EventsFile>> opened = EventsFile::Open(*o.eventsFile);
    if (!opened) return Refuse("cannot write the events file " + opened.error());
    events = std::move(*opened);
  }

  engine::Resources::SetRoot(o.assetsDir);
  Result<BuildList> built = kBuildListSource(o.assetsDir);
  if (!built) return Refuse(built.error());
  BuildList& list = *built;
  if (list.scenes.empty()) return Refuse("the build list is empty");
  // Only a script reads the journal.
  std::shared_ptr<EventJournal> journal;
  if (script) {
    journal = std::make_shared<EventJournal>();
    script->SetJournal(journal);
    std::vector<std::string> names;
    for (const engine::SceneDefinition& scene : list.scenes) names.push_back(scene.name);
    script->SetSceneNames(std::move(names));
  }
  int startIndex = 0;
  if (o.startScene) {
    const Result<int> index = StartIndex(list.scenes, *o.startScene);
    if (!index) return Refuse(index.error());
    startIndex = *index;
  }

  std::error_code ec;
  std::filesystem::create_directories(o.dataDir, ec);
  if (ec || !std::filesystem::is_directory(o.dataDir)) return Refuse("cannot use the data folder " + o.dataDir.string());

  // Before anything starts: a run that asks for a window and cannot load it ends here.
  const Result<window::OpenPlayerWindowFn> windowModule = LoadWindowModule(o);
  if (!windowModule) {
    engine::Debug::LogError("Player: no window: " + windowModule.error());
    std::fprintf(stderr, "storybook: no window: %s\n", windowModule.error().c_str());
    return kExitNoWindowModule;
  }

  engine::EngineOptions options;
  options.clock = o.fixedDt ? engine::EngineOptions::ClockKind::Virtual : engine::EngineOptions::ClockKind::Real;
  options.frameSeconds = o.fixedDt.value_or(1.0 / 60.0);
  options.dataFolder = o.dataDir;
  options.seed = o.seed;
  options.wallClockStart = o.clock;
  options.buildList = bindings.Wrap(std::move(list.scenes), settings);

  InstallStopSignals();
  int status = kExitOk;
  {
    engine::Engine engine(std::move(options));
    if (o.fixedDt)
      engine::VideoPlayer::PlayInLockstep(std::chrono::milliseconds(settings.Int("player.lockstepMaxWaitMs", 30000)));
    // Made after the engine and gone before it: the window draws and plays at the engine's render point.
    Result<std::unique_ptr<window::PlayerWindow>> opened = OpenPlayerWindow(*windowModule, o);
    if (!opened) engine::Debug::LogError("Player: running without a window: " + opened.error());
    std::unique_ptr<window::PlayerWindow> host = opened ? std::move(*opened) : nullptr;
    if (host) {
      host->Attach(engine);
      host->SetOverlays(DesktopOverlays());
      if (script)
        script->SetScreenshots([&host](const std::filesystem::path& file) { return host->SaveScreenshot(file); },
                               o.screenshotsDir.value_or(o.dataDir / "screenshots"));
    }
    InstallServices(o, settings, events, journal, host && !host->offscreen(), *simulatedAds);
    LinkSubsystems();
    ParentsCorner::ApplySaved();  // the parents' sound levels hold from the first scene on
    // Tab, the arrows, Enter and Space move over and press the controls; M mutes.
    engine.AddFrameHook(engine::FrameHook::Input, [] {
      if (platform::ParentalGate* gate = platform::Services::parentalGate()) gate->InputPoint();
      engine::KeyboardFocus::Update();
    });
    engine::SceneManager::LoadScene(startIndex);

    // Frames follow the frame clock; with player.frameRate 0, the display's vsync alone when the renderer has it.
    // A renderer that claims vsync without waiting (a virtual display) would otherwise spin a core.
    const double rate = settings.Number("player.frameRate", 60.0);
    const bool paceByVsync = rate <= 0 && host && host->vsync();
    const auto frame = std::chrono::nanoseconds(static_cast<int64_t>(1e9 / (rate > 0 ? std::min(rate, 1000.0) : 60.0)));
    auto next = std::chrono::steady_clock::now();
    // Only a paced run has time to spare before its frames.
    std::optional<IdlePrefetch> ahead;
    if (!o.fixedDt && !paceByVsync && !list.plans.empty()) ahead.emplace(std::move(list.plans));
    while (true) {
      if (const int signal = StopSignalReceived()) {
        engine::Debug::Log(std::string("Stopping on ") + (signal == SIGINT ? "SIGINT" : "SIGTERM"));
        break;
      }
      if (engine.quitRequested()) break;
      if (list.refused && !list.refused->empty()) {
        status = Refuse(*list.refused);
        break;
      }
      if (o.quitAfter && engine::Time::time() >= *o.quitAfter - 1e-9) {
        engine::Debug::Log("Quitting after " + std::to_string(engine::Time::time()) + " s of game time");
        break;
      }
      if (host && !host->PumpEvents()) {
        engine::Debug::Log("The window was closed");
        break;
      }
      engine.Step();
      if (script && script->Advance() == ScriptRunner::State::Failed) {
        engine::Debug::LogError(script->failure());
        if (logFile.file) std::fprintf(stderr, "storybook: %s\n", script->failure().c_str());
        status = kExitScriptFailed;
        break;
      }
      if (host) host->Present();  // after the script's screenshots of this frame
      // A run this frame ended stops now, not a frame's wait later.
      const bool ending = engine.quitRequested() || (list.refused && !list.refused->empty()) ||
                          (o.quitAfter && engine::Time::time() >= *o.quitAfter - 1e-9);
      if (!ending && !o.fixedDt && !paceByVsync) {
        next += frame;
        const auto now = std::chrono::steady_clock::now();
        if (next < now) next = now;  // after a stall, no burst of catch-up frames
        if (ahead) ahead->Use(next);
        std::this_thread::sleep_until(next);
      }
    }
    engine::Debug::Log("Ended at frame " + std::to_string(engine::Time::frameCount()) + "; data folder " +
                       o.dataDir.string() + (o.eventsFile ? "; events in " + o.eventsFile->string() : std::string()));
  }  // the engine shuts down here: objects destroyed, prefs saved
  // A browser that was started ends now (no process left behind) while the log is open, not with the statics.
  platform::Services::SetBrowser(nullptr);
  platform::Services::SetWebView(nullptr);
  return status;
}

}  // namespace storybook
