// Until the player exists: a short headless run of the engine that shows scenes, routines, timers, tweens
// and prefs working together on the real clock, then quits.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/Engine.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/object/Component.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

class Narrator : public Component {
 public:
  std::string nextScene;

 protected:
  void Start() override {
    const int shown = Prefs::GetInt("DemoPagesShown") + 1;
    Prefs::SetInt("DemoPagesShown", shown);
    Debug::Log("[" + SceneManager::GetActiveScene().name + "] started (page shown " + std::to_string(shown) + " times so far)");
    Tweens::Scale(*gameObject(), {1.2f, 1.2f, 1.2f}, 0.4f).SetLoops(-1, LoopType::PingPong);
    InvokeRepeating(0.5f, 0.5f, [this] {
      Debug::Log("  pulse scale " + std::to_string(transform()->localScale().x));
    });
    StartRoutine(Tell());
  }

 private:
  Routine Tell() {
    co_await Seconds{1.2};
    if (nextScene.empty()) {
      Debug::Log("The end, after " + std::to_string(Time::frameCount()) + " frames.");
      Application::Quit();
      co_return;
    }
    Debug::Log("  turning the page to " + nextScene);
    SceneManager::LoadScene(nextScene);
  }
};

void Page(const char* next) {
  GameObject::Create("Narrator")->AddComponent<Narrator>([&](Narrator& n) { n.nextScene = next; });
}

}  // namespace

int main(int argc, char** argv) {
  EngineOptions options;
  options.dataFolder = argc > 1 ? argv[1] : "data";
  options.buildList = {{"Splash", [] { Page("Page1"); }}, {"Page1", [] { Page(""); }}};
  Engine engine(std::move(options));
  SceneManager::LoadScene(0);
  const auto frame = std::chrono::microseconds(16667);
  auto next = std::chrono::steady_clock::now();
  while (!engine.quitRequested()) {
    engine.Step();
    next += frame;
    std::this_thread::sleep_until(next);
  }
  return EXIT_SUCCESS;
}
