// A headless tour of the storybook (see Tour.h).
#include "app/Tour.h"

#include <chrono>
#include <string>
#include <thread>

#include "engine/Engine.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/object/Component.h"
#include "engine/object/FindObjects.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "shell/AnalyticsManager.h"
#include "shell/AnalyticsSendEvent.h"
#include "shell/Splash.h"
#include "story/GameManager.h"
#include "story/NextButtonBehaviourScript.h"
#include "story/ObjectBehaviourScript.h"

using namespace engine;

namespace {

void Camera2D() {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition({0, 0, -10});
  cam->AddComponent<Camera>();
}

void BuildSplash() {
  GameObject::Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
  GameObject::Create("Splash")->AddComponent<Splash>();
}

// A page: the controller, a swinging prop the child can tap, and a next button that needs that one tap.
void BuildPage(const char* propName) {
  Camera2D();
  GameObject::Create("GameManager")->AddComponent<GameManager>();
  GameObject::Create("Screen")->AddComponent<AnalyticsSendEvent>();

  GameObject* next = GameObject::Create("NextButton");
  next->transform().SetPosition({7, -4, 0});
  next->AddComponent<SpriteRenderer>([](SpriteRenderer& r) { r.SetEnabled(false); });
  next->AddComponent<BoxCollider2D>([](BoxCollider2D& c) { c.SetEnabled(false); });
  // A short silent narration: the button counts it once it has played, plus the prop's tap.
  next->AddComponent<AudioSource>([](AudioSource& a) {
    a.clip = std::make_shared<AudioClip>("narration", 22050, 1, std::vector<std::int16_t>(22050 / 5));
    a.Play();
  });
  auto* button = next->AddComponent<NextButtonBehaviourScript>([](NextButtonBehaviourScript& b) { b.eventNeededCount = 2; });

  GameObject* prop = GameObject::Create(propName);
  prop->transform().SetPosition({1, 0, 0});
  prop->AddComponent<SpriteRenderer>();
  prop->AddComponent<BoxCollider2D>([](BoxCollider2D& c) { c.size = {2, 2}; });
  prop->AddComponent<ObjectBehaviourScript>([&](ObjectBehaviourScript& p) {
    p.isButton = true;
    p.useAnimation = true;
    p.useChangeColor = true;
    p.rotateObject = true;
    p.isPingPongRotate = true;
    Ref<NextButtonBehaviourScript> target(button);
    const std::string name = propName;
    p.myOwnEvent.AddListener([target, name] {
      Debug::Log("  " + name + " was tapped");
      if (target) target->IncreaseEventCount();
    });
  });
}

// Drives the tour from outside the scenes: taps the prop, waits for the next button, turns the page, quits.
class Tour : public Component {
 public:
  bool* finished = nullptr;  // set when the tour reaches its end

 protected:
  void Start() override { StartRoutine(Run()); }

 private:
  static void Tap(const GameObject& target) {
    const Camera* camera = Camera::main();
    if (!camera) return;
    const Vector3 s = camera->WorldToScreenPoint(target.transform().position());
    Engine::Current().input().PointerDown({s.x, s.y});
    Engine::Current().input().PointerUp({s.x, s.y});
  }
  static bool NextButtonShown() {
    GameObject* next = GameObject::Find("NextButton");
    auto* collider = next ? next->GetComponent<BoxCollider2D>() : nullptr;
    return collider && collider->enabled();
  }

  Routine Run() {
    co_await Until([] { return SceneManager::GetActiveScene().name == "Home"; });
    Debug::Log("[" + std::to_string(Time::time()) + " s] on the home page");
    co_await Seconds{0.5};
    if (GameObject* wolf = GameObject::Find("Wolf")) Tap(*wolf);
    co_await Until([] { return NextButtonShown(); });
    Debug::Log("[" + std::to_string(Time::time()) + " s] the next button is shown; turning the page");
    if (auto* controller = FindObjectOfType<GameManager>()) controller->GotoNextLevel();
    co_await Until([] { return SceneManager::GetActiveScene().name == "Page1"; });
    Debug::Log("[" + std::to_string(Time::time()) + " s] on page 1; the end");
    co_await Seconds{0.5};
    if (finished) *finished = true;
    Application::Quit();
  }
};

}  // namespace

bool RunTour(const TourOptions& tourOptions) {
  EngineOptions options;
  options.dataFolder = tourOptions.dataFolder;
  options.clock = tourOptions.realTime ? EngineOptions::ClockKind::Real : EngineOptions::ClockKind::Virtual;
  options.buildList = {{"Splash", BuildSplash}, {"Home", [] { BuildPage("Wolf"); }}, {"Page1", [] { BuildPage("Frog"); }}};
  bool finished = false;  // outlives the engine, whose objects point at it
  Engine engine(std::move(options));
  GameObject* tour = GameObject::Create("Tour");
  DontDestroyOnLoad(tour);
  tour->AddComponent<Tour>([&](Tour& t) { t.finished = &finished; });
  SceneManager::LoadScene(0);

  const auto frame = std::chrono::microseconds(16667);
  auto next = std::chrono::steady_clock::now();
  while (!engine.quitRequested() && Time::time() < tourOptions.timeLimitSeconds) {
    engine.Step();
    if (!tourOptions.realTime) {
      // Leaves worker threads (the analytics check) real time to answer in.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    next += frame;
    std::this_thread::sleep_until(next);
  }
  if (finished) {
    Debug::Log("Analytics events are in " + (engine.dataFolder() / "analytics.jsonl").string());
  } else if (engine.quitRequested()) {
    Debug::LogError("The tour was asked to quit before it reached its end");
  } else {
    Debug::LogError("The tour did not reach its end within " + std::to_string(tourOptions.timeLimitSeconds) + " s");
  }
  return finished;
}
