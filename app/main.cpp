// Until the window player exists: a headless tour of the storybook on the real clock, over the scenes of
// assets/scenes/. The splash waits for analytics, the start menu's play button opens the first page, the
// rabbit is tapped, its next button appears once the narration and the hop have counted, the page turns, and
// the app quits. Events go to the data folder's analytics log.
#include <chrono>
#include <cstdlib>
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
 protected:
  void Start() override { StartRoutine(Run()); }

 private:
  static void Tap(const char* path) {
    GameObject* target = GameObject::Find(path);
    if (!target) {
      Debug::LogError(std::string("Tour: no ") + path);
      return;
    }
    Vector2 at;
    if (const auto* rect = target->GetComponent<RectTransform>()) {
      at = rect->GetScreenRect().center();
    } else if (const Camera* camera = Camera::main()) {
      const Vector3 s = camera->WorldToScreenPoint(target->transform().position());
      at = {s.x, s.y};
    }
    Engine::Current().input().PointerDown(at);
    Engine::Current().input().PointerUp(at);
  }
  static bool NextButtonShown() {
    GameObject* next = GameObject::Find("NextButton");
    auto* collider = next ? next->GetComponent<Collider2D>() : nullptr;
    return collider && collider->enabled();
  }
  static void Say(const std::string& what) { Debug::Log("[" + std::to_string(Time::time()) + " s] " + what); }

  Routine Run() {
    co_await Until([] { return SceneManager::GetActiveScene().name == "00"; });
    Say("on the start menu; pressing play");
    co_await Seconds{0.5};
    Tap("Menu/PlayButton");
    co_await Until([] { return SceneManager::GetActiveScene().name == "Scene01"; });
    Say("on the first page; tapping the rabbit");
    co_await Seconds{0.5};
    Tap("Rabbit");
    co_await Until([] { return NextButtonShown(); });
    Say("the narration has played and the rabbit has hopped: the next button is shown");
    Tap("NextButton");
    co_await Until([] { return SceneManager::GetActiveScene().name == "Scene02"; });
    Say("on the second page; the end");
    co_await Seconds{0.5};
    Application::Quit();
  }
};

std::filesystem::path AssetsFolder() {
  std::error_code ec;
  if (std::filesystem::is_directory(Resources::root() / "scenes", ec)) return Resources::root();
  return STORYBOOK_ASSETS;  // run from elsewhere than the repository root
}

}  // namespace

int main(int argc, char** argv) {
  Resources::SetRoot(AssetsFolder());
  auto registry = std::make_shared<scenefile::Registry>();
  RegisterEngineComponents(*registry);
  RegisterShellComponents(*registry);
  RegisterStoryComponents(*registry);

  bool refused = false;
  scenefile::LoadOptions loadOptions;
  loadOptions.onRefused = [&](const std::string&) { refused = true; };
  scenefile::BuildListResult list = scenefile::LoadBuildList(Resources::root() / "scenes", registry, loadOptions);
  if (!list.ok()) {
    for (const auto& e : list.errors) Debug::LogError(e);
    return 2;
  }

  EngineOptions options;
  options.dataFolder = argc > 1 ? argv[1] : "data";
  options.buildList = std::move(list.scenes);
  Engine engine(std::move(options));
  GameObject* tour = GameObject::Create("Tour");
  DontDestroyOnLoad(tour);
  tour->AddComponent<Tour>();
  SceneManager::LoadScene(0);

  const auto frame = std::chrono::microseconds(16667);
  auto next = std::chrono::steady_clock::now();
  while (!engine.quitRequested() && !refused && Time::time() < 60.0) {
    engine.Step();
    next += frame;
    std::this_thread::sleep_until(next);
  }
  Debug::Log("Analytics events are in " + (engine.dataFolder() / "analytics.jsonl").string());
  return refused ? EXIT_FAILURE : EXIT_SUCCESS;
}
