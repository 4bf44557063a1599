// A headless tour of the storybook over the scenes of assets/scenes/ (see Tour.h).
#include "app/Tour.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include "engine/Engine.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/media/Resources.h"
#include "engine/object/Component.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/scenefile/EngineComponents.h"
#include "engine/scenefile/Registry.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "shell/Registrations.h"
#include "story/Registrations.h"

using namespace engine;

namespace {

// Drives the tour from outside the scenes, the way a child's taps would.
class Tour : public Component {
 public:
  bool* finished = nullptr;  // set when the tour reaches its end

 protected:
  void Start() override { StartRoutine(Run()); }

 private:
  // Taps through the input system at the object's place on the screen instead of calling the
  // object. If the object is not found, only an error is logged: Run goes on to its next wait, and
  // RunTour's time limit ends the tour if that wait is never met.
  static void Tap(const char* path) {
    GameObject* target = GameObject::Find(path);
    if (!target) {
      Debug::LogError(std::string("Tour: no ") + path);
      return;
    }
    Vector2 at;
    // A RectTransform already knows its screen rectangle; an object in the world has to be
    // projected through the main camera.
    if (const auto* rect = target->GetComponent<RectTransform>()) {
      at = rect->GetScreenRect().center();
    } else if (const Camera* camera = Camera::main()) {
      const Vector3 s = camera->WorldToScreenPoint(target->transform().position());
      at = {s.x, s.y};
    }
    // Press and release happen at one point with no frame between them.
    Engine::Current().input().PointerDown(at);
    Engine::Current().input().PointerUp(at);
  }
  // Finding the object is not enough: the button counts as shown only while it has an enabled
  // collider.
  static bool NextButtonShown() {
    GameObject* next = GameObject::Find("NextButton");
    auto* collider = next ? next->GetComponent<Collider2D>() : nullptr;
    return collider && collider->enabled();
  }
  static bool OnScene(const char* name) { return SceneManager::GetActiveScene().name == name; }
  static void Say(const std::string& what) { Debug::Log("[" + std::to_string(Time::time()) + " s] " + what); }

  // Each step waits for a scene name or a visible result before it acts, so the script does not
  // depend on loading times. The waits have no timeout of their own; the loop in RunTour provides
  // it.
  Routine Run() {
    co_await Until([] { return OnScene("00"); });
    Say("on the start menu; pressing play");
    co_await Seconds{0.5};
    Tap("Menu/PlayButton");
    co_await Until([] { return OnScene("Scene01"); });
    Say("on the first page; tapping the rabbit");
    co_await Seconds{0.5};
    Tap("Rabbit");
    co_await Until([] { return NextButtonShown(); });
    Say("the narration has played and the rabbit has hopped: the next button is shown");
    Tap("NextButton");
    co_await Until([] { return OnScene("Scene02"); });
    Say("on the second page; the end");
    co_await Seconds{0.5};
    // Set before Quit, because RunTour tells a completed tour from any other quit by this flag
    // alone.
    if (finished) *finished = true;
    Application::Quit();
  }
};

// With the error_code overload, a folder that is missing or cannot be examined gives false instead
// of an exception, and the built-in path is used.
std::filesystem::path AssetsFolder() {
  std::error_code ec;
  if (std::filesystem::is_directory(Resources::root() / "scenes", ec)) return Resources::root();
  return STORYBOOK_ASSETS;  // run from elsewhere than the repository root
}

}  // namespace

// The resource root must be set first, since the build list is read from below it. The component
// types are registered before the scene files that may name them are loaded.
bool RunTour(const TourOptions& tourOptions) {
  Resources::SetRoot(AssetsFolder());
  auto registry = std::make_shared<scenefile::Registry>();
  RegisterEngineComponents(*registry);
  RegisterShellComponents(*registry);
  RegisterStoryComponents(*registry);

  // The callback holds a reference to this local, so it must outlive whatever can still build a
  // scene. The frame loop checks it and stops after the frame in which it was set.
  bool refused = false;
  scenefile::LoadOptions loadOptions;
  loadOptions.onRefused = [&](const std::string&) { refused = true; };
  scenefile::BuildListResult list = scenefile::LoadBuildList(Resources::root() / "scenes", registry, loadOptions);
  if (!list.ok()) {
    for (const auto& e : list.errors) Debug::LogError(e);
    return false;
  }

  EngineOptions options;
  options.dataFolder = tourOptions.dataFolder;
  options.clock = tourOptions.realTime ? EngineOptions::ClockKind::Real : EngineOptions::ClockKind::Virtual;
  options.buildList = std::move(list.scenes);
  bool finished = false;  // outlives the engine, whose objects point at it
  Engine engine(std::move(options));
  GameObject* tour = GameObject::Create("Tour");
  // Run spans three scenes, so its object has to survive the scene changes; otherwise the script
  // would end with the first one.
  DontDestroyOnLoad(tour);
  tour->AddComponent<Tour>([&](Tour& t) { t.finished = &finished; });
  SceneManager::LoadScene(0);

  // One frame at 60 per second: 1,000,000 / 60 is 16,666.7 microseconds, rounded up.
  const auto frame = std::chrono::microseconds(16667);
  auto next = std::chrono::steady_clock::now();
  // The limit is in game time, so on the virtual clock it says nothing about how long the run
  // takes on the wall clock.
  while (!engine.quitRequested() && !refused && Time::time() < tourOptions.timeLimitSeconds) {
    engine.Step();
    if (!tourOptions.realTime) {
      // Leaves worker threads (the analytics check) real time to answer in.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    // Advances from the previous deadline, not from the current time, so one slow frame does not
    // delay the later ones. If a frame takes 20 ms, the next deadline is 33.3 ms after the start,
    // which leaves about 13.3 ms.
    next += frame;
    std::this_thread::sleep_until(next);
  }
  // Tested first because a completed tour also calls Quit; with quitRequested ahead of it, success
  // would be logged as an early stop.
  if (finished) {
    Debug::Log("Analytics events are in " + (engine.dataFolder() / "analytics.jsonl").string());
  } else if (refused) {
    Debug::LogError("A scene could not be built; the tour stops");
  } else if (engine.quitRequested()) {
    Debug::LogError("The tour was asked to quit before it reached its end");
  } else {
    Debug::LogError("The tour did not reach its end within " + std::to_string(tourOptions.timeLimitSeconds) + " s");
  }
  return finished;
}
