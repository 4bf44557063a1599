/*
 * Builds a three-scene story from code and chooses between it and the scene files. The build list
 * carries one function per scene, which creates that scene's objects when it is called; BuildPage
 * serves both pages, which differ only in the name of their prop. On a page, a tap on the prop
 * fires an event whose listener raises the next button's event count, and a click on that button
 * asks the GameManager for the next level.
 */
#include <memory>
#include <system_error>
#include <string>
#include <vector>

#include "app/BuildListSource.h"
#include "engine/core/Log.h"
#include "engine/input/PointerHandler.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/object/FindObjects.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "shell/AnalyticsManager.h"
#include "shell/AnalyticsSendEvent.h"
#include "shell/GameAnalayticsController.h"
#include "shell/Splash.h"
#include "story/GameManager.h"
#include "story/NextButtonBehaviourScript.h"
#include "story/ObjectBehaviourScript.h"

namespace storybook {
namespace {

using namespace engine;

// Turns the page when the shown button is clicked (the scene files wire this as a scene event).
class NextButtonClick : public Component, public PointerHandler {
 public:
  // The manager is looked up at the moment of the click; in a scene without one the click does
  // nothing.
  void OnPointerClick(const PointerEvent&) override {
    if (auto* controller = FindObjectOfType<GameManager>()) controller->GotoNextLevel();
  }
};

void Camera2D() {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition({0, 0, -10});
  cam->AddComponent<Camera>();
}

void BuildSplash() {
  GameObject::Create("AnalyticsManager")->AddComponent<shell::AnalyticsManager>();
  GameObject::Create("Splash")->AddComponent<shell::Splash>();
  GameObject::Create("Screen")->AddComponent<shell::AnalyticsSendEvent>();
}

// A page: the controller, a swinging prop the child can tap, and a next button that needs that one tap
// besides its narration.
void BuildPage(const std::string& propName) {
  Camera2D();
  GameObject::Create("GameManager")->AddComponent<GameManager>();
  GameObject::Create("Screen")->AddComponent<shell::AnalyticsSendEvent>();
  GameObject::Create("GameAnalytics")->AddComponent<shell::GameAnalayticsController>();

  GameObject* next = GameObject::Create("NextButton");
  next->transform().SetPosition({7, -4, 0});
  // Renderer and collider both start disabled, so the button can be neither seen nor hit until
  // they are enabled.
  next->AddComponent<SpriteRenderer>([](SpriteRenderer& r) { r.SetEnabled(false); });
  next->AddComponent<BoxCollider2D>([](BoxCollider2D& c) {
    c.size = {1.5f, 1.5f};
    c.SetEnabled(false);
  });
  // A short silent narration.
  next->AddComponent<AudioSource>([](AudioSource& a) {
    // 22050 / 5 = 4410 zero samples on one channel at 22050 Hz last 0.2 s.
    a.clip = std::make_shared<AudioClip>("narration", 22050, 1, std::vector<std::int16_t>(22050 / 5));
    a.Play();
  });
  next->AddComponent<NextButtonClick>();
  auto* button = next->AddComponent<NextButtonBehaviourScript>([](NextButtonBehaviourScript& b) { b.eventNeededCount = 2; });

  GameObject* prop = GameObject::Create(propName);
  prop->transform().SetPosition({1, 0, 0});
  prop->AddComponent<SpriteRenderer>();
  prop->AddComponent<BoxCollider2D>([](BoxCollider2D& c) { c.size = {2, 2}; });
  // This lambda captures by reference, so it has to run before BuildPage returns. The tap listener
  // inside it lives longer and therefore holds its own copies of the target and the name.
  prop->AddComponent<ObjectBehaviourScript>([&](ObjectBehaviourScript& p) {
    p.isButton = true;
    p.useAnimation = true;
    p.useChangeColor = true;
    p.rotateObject = true;
    p.isPingPongRotate = true;
    Ref<NextButtonBehaviourScript> target(button);
    p.myOwnEvent.AddListener([target, propName] {
      Debug::Log(propName + " was tapped");
      if (target) target->IncreaseEventCount();
    });
  });
}

}  // namespace

Result<BuildList> BuiltInScenes(const std::filesystem::path&) {
  BuildList r;
  // The order is the build order: Splash is 0, Home 1 and Page1 2.
  r.scenes = {{"Splash", BuildSplash}, {"Home", [] { BuildPage("Wolf"); }}, {"Page1", [] { BuildPage("Frog"); }}};
  return r;
}

Result<BuildList> SceneFilesOrBuiltIn(const std::filesystem::path& assetsDir) {
  std::error_code ec;
  // With the error code, a lookup that fails does not throw but counts as no index. An index that
  // is there but cannot be used does not lead to the built-in story: the failure is returned to
  // the caller.
  if (std::filesystem::exists(assetsDir / "scenes" / "index.json", ec))
    return SceneFileScenes(assetsDir);
  Debug::LogWarning("No scene files in " + (assetsDir / "scenes").string() + ": running the small story built in code");
  return BuiltInScenes(assetsDir);
}

}  // namespace storybook
