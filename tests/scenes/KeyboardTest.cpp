// The keyboard over the scene files: Tab reaches every control a tap would reach on each scene, Enter presses
// the focused one as a tap would, an overlay keeps the focus to its own controls, M mutes.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyboardFocus.h"
#include "engine/input/PointerRaycast.h"
#include "engine/media/AudioChannel.h"
#include "engine/object/FindObjects.h"
#include "engine/object/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/scene/SceneManager.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/ui/Button.h"
#include "platform/Services.h"
#include "platform/gate/ParentalGate.h"
#include "platform/system/RecordingSystem.h"
#include "story/ObjectBehaviourScript.h"
#include "tests/scenes/SceneTestSupport.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using scenes_test::AppRegistry;
using scenes_test::AssetsFolder;

namespace {

// Builds the name from the object up to its root, giving for example PauseMenu/PauseButton.
// Siblings with the same name share one path, so sets of paths count them as one.
std::string PathOf(const GameObject& o) {
  std::string path = o.name();
  for (const Transform* t = o.transform().parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
  return path;
}

// Starts at the object itself, so an object is within itself. The comparison is by address, not by
// name.
bool Within(const GameObject& inner, const GameObject& outer) {
  for (const Transform* t = &inner.transform(); t; t = t->parent())
    if (t->gameObject() == &outer) return true;
  return false;
}

class Keyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    auto list = scenefile::LoadBuildList(AssetsFolder() / "scenes", AppRegistry());
    // A fatal failure here keeps GoogleTest from running the test body, so no test meets an empty
    // harness_.
    ASSERT_TRUE(list.ok());
    testing_support::HarnessOptions options;
    options.buildList = std::move(list.scenes);
    harness_ = std::make_unique<testing_support::EngineHarness>(std::move(options));
    // The focus is updated from the Input hook, so a key handed in by Press is dealt with during
    // the frame that Press then steps.
    harness_->engine().AddFrameHook(FrameHook::Input, [] { KeyboardFocus::Update(); });
    platform::Services::SetSystem(std::make_shared<platform::RecordingSystem>());
  }

  void Open(const std::string& scene) { scenes_test::OpenScene(*harness_, scene, 3); }

  void Press(KeyCode key) {
    // The key goes in before the step, which makes one Press one key in one frame.
    harness_->engine().input().Key(key);
    harness_->Step();
  }

  // The app's controls found apart from the focus: buttons and the props that act as buttons, where a tap at
  // their point reaches them.
  static std::set<std::string> TappableControls() {
    std::set<std::string> out;
    std::vector<GameObject*> candidates;
    for (Button* b : FindObjectsOfType<Button>())
      if (b->isActiveAndEnabled() && b->interactable) candidates.push_back(b->gameObject());
    for (ObjectBehaviourScript* s : FindObjectsOfType<ObjectBehaviourScript>()) {
      // A prop counts only if it has an enabled collider of its own, as that is what a pointer can
      // hit.
      auto* c = s->gameObject()->GetComponent<Collider2D>();
      if (s->isActiveAndEnabled() && s->isButton && c && c->isActiveAndEnabled()) candidates.push_back(s->gameObject());
    }
    for (GameObject* o : candidates) {
      const Vector2 p = testing_support::EngineHarness::ScreenPointOf(*o);
      // The far edges are outside: on a screen 1280 wide, x = 1279.5 is kept and x = 1280 is
      // dropped.
      if (p.x < 0 || p.y < 0 || p.x >= static_cast<float>(Screen::width()) || p.y >= static_cast<float>(Screen::height()))
        continue;  // off the screen (the closed pause menu's controls): no finger reaches it
      const PointerHit hit = RaycastPointer(p);
      // The hit may be a child of the control, such as a picture on a button, hence Within and not
      // equality. A control covered by something else at its point is left out, because a tap
      // there would not reach it.
      if (hit.target && Within(*hit.target, *o)) out.insert(PathOf(*o));
    }
    return out;
  }

  // Every object the focus lands on over a full round of Tab.
  std::set<std::string> FocusedOverARound() {
    std::set<std::string> seen;
    // Counted once before the first Tab. The loop makes one press more than that, so 5 controls
    // get 6 presses, and a scene with none still gets one and must still show a ring.
    const size_t n = KeyboardFocus::Controls().size();
    for (size_t i = 0; i < n + 1; ++i) {
      Press(KeyCode::Tab);
      if (GameObject* f = KeyboardFocus::focused()) seen.insert(PathOf(*f));
      EXPECT_TRUE(KeyboardFocus::ringRect().has_value());
    }
    return seen;
  }

  // Declared before harness_, so it is set up before SetUp loads the build list and is destroyed
  // after the harness.
  scenes_test::ResourcesRoot root_{AssetsFolder()};
  std::unique_ptr<testing_support::EngineHarness> harness_;
};

TEST_F(Keyboard, TabReachesEveryTappableControlOnEveryScene) {
  std::vector<std::string> scenes = {"00"};
  // Pads to two digits: page 9 gives Scene09 and page 10 gives Scene10.
  for (int page = 1; page <= 15; ++page) scenes.push_back((page < 10 ? "Scene0" : "Scene") + std::to_string(page));
  // The hub last: what it leaves running would cover the pages of a run that never left it properly.
  for (const char* other : {"MainMenuScene", "Cartoons", "VelmoraScene"}) scenes.push_back(other);
  for (const std::string& scene : scenes) {
    SCOPED_TRACE(scene);
    Open(scene);
    // Taken before the first Tab, so it describes the scene as it opened.
    const std::set<std::string> tappable = TappableControls();
    const std::set<std::string> focused = FocusedOverARound();
    // Checked one way only: the focus may also land on objects that TappableControls does not
    // list.
    for (const std::string& control : tappable) EXPECT_TRUE(focused.count(control)) << control << " is never focused";
    // The cartoon promotion stays over the scenes until it is closed.
    if (GameObject* close = GameObject::Find("VelmoraAds/Panel/Close")) {
      harness_->Tap(*close);
      harness_->StepFrames(2);
    }
    // Matches the numbered pages alone; MainMenuScene and VelmoraScene contain the word but do not
    // begin with it. Naming these two controls outright catches the case where TappableControls
    // misses them, which the loop above would let through.
    if (scene.starts_with("Scene")) {
      EXPECT_TRUE(focused.count("PauseMenu/PauseButton"));
      EXPECT_TRUE(focused.count("NextButton/ReadAgain"));
    }
  }
}

TEST_F(Keyboard, EnterPressesTheFocusedControlAsATapWouldAndEscapeStaysTheBackKey) {
  Open("00");
  if (GameObject::Find("VelmoraAds/Panel/Close")) {
    harness_->Tap(*GameObject::Find("VelmoraAds/Panel/Close"));
    harness_->StepFrames(2);
  }
  // The limit of 40 presses turns an unreachable play button into a failed assertion instead of an
  // endless loop. The null test comes first because PathOf needs an object.
  for (int i = 0; i < 40 && !(KeyboardFocus::focused() && PathOf(*KeyboardFocus::focused()) == "Menu/PlayButton"); ++i)
    Press(KeyCode::Tab);
  ASSERT_NE(KeyboardFocus::focused(), nullptr);
  ASSERT_EQ(PathOf(*KeyboardFocus::focused()), "Menu/PlayButton");
  Press(KeyCode::Return);
  harness_->StepFrames(3);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Scene01");

  harness_->engine().input().Key(KeyCode::Escape);
  // A single step, with backKey() read straight after it, in the same frame's state.
  harness_->Step();
  EXPECT_TRUE(harness_->engine().input().backKey()) << "Escape reaches the app as the back key";
}

TEST_F(Keyboard, AnOverlayKeepsTheFocusToItsOwnControlsAndMMutes) {
  Open("Scene02");
  auto gate = std::make_shared<platform::ParentalGate>(1);
  // The gate has to be in place before OpenURL is called, as that call is what brings up its
  // question. The test keeps its own pointer to read the outcome later.
  platform::Services::SetParentalGate(gate);
  platform::Services::system().OpenURL("https://a.example/");
  harness_->Step();
  std::set<std::string> focused = FocusedOverARound();
  // Equality, not inclusion: one control of the page underneath turning up in the round fails the
  // test.
  EXPECT_EQ(focused, (std::set<std::string>{"ParentalGate/Panel/Choice1", "ParentalGate/Panel/Choice2",
                                            "ParentalGate/Panel/Choice3", "ParentalGate/Panel/Choice4",
                                            "ParentalGate/Panel/Close"}));
  while (PathOf(*KeyboardFocus::focused()) != "ParentalGate/Panel/Close") Press(KeyCode::LeftArrow);
  // The close button was reached with the left arrow and is pressed with Space, so this covers
  // keys other than Tab and Return.
  Press(KeyCode::Space);
  harness_->StepFrames(3);
  EXPECT_FALSE(gate->isAsking());
  EXPECT_EQ(gate->lastOutcome(), platform::ParentalGate::Outcome::Closed);

  // Fixes the starting state, so that the first M is known to mute and the second to restore the
  // sound.
  EXPECT_FALSE(AudioChannels::allMuted());
  Press(KeyCode::M);
  EXPECT_TRUE(AudioChannels::allMuted());
  EXPECT_EQ(AudioChannels::Gain(AudioChannel::Narration), 0.0f);
  Press(KeyCode::M);
  EXPECT_FALSE(AudioChannels::allMuted());

  // A finger takes over: the ring goes.
  Press(KeyCode::Tab);
  // The ring must be showing first, or its absence after the tap would prove nothing.
  ASSERT_TRUE(KeyboardFocus::ringRect().has_value());
  harness_->Tap(*GameObject::Find("PauseMenu/PauseButton"));
  harness_->StepFrames(2);
  EXPECT_FALSE(KeyboardFocus::ringRect().has_value());
}

}  // namespace
