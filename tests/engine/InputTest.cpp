/*
 * Checks how raw presses and releases become events on scene objects, UI elements and the static
 * input state. The pointer tests feed the input system at a screen point and step a frame, which
 * delivers the events; handlers add them to one shared list that the tests compare. The fixture's
 * scene stacks a UI button over a prop over a second prop, so each test can show which layer
 * receives the pointer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerHandler.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

// Filled by every PointerLog in the scene and emptied in SetUp; its order is the order of
// delivery.
std::vector<std::string> g_events;

class PointerLog : public Component, public PointerHandler {
 public:
  void OnPointerDown(const PointerEvent&) override { g_events.push_back(name() + ".down"); }
  void OnPointerUp(const PointerEvent&) override { g_events.push_back(name() + ".up"); }
  void OnPointerClick(const PointerEvent&) override { g_events.push_back(name() + ".click"); }
};

// A main camera, a prop with a box collider at world (2, 0), another prop behind it, and an overlay
// canvas whose button can be placed over the prop.
class Pointer : public EngineTest {
 public:
  // Also called by hand after Restart, so it has to build the whole scene and assign every object
  // pointer again.
  void SetUp() override {
    g_events.clear();
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();

    prop = MakeProp("prop", {2, 0, 0}, 1);
    // Further from the camera and lower in sorting order than the first prop, so it gets the
    // pointer only when the one in front cannot.
    back = MakeProp("back", {2, 0, 1}, 0);

    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    button = GameObject::Create("button");
    button->transform().SetParent(&canvas->transform());
    button->AddComponent<RectTransform>([](RectTransform& r) { r.sizeDelta = {200, 100}; });
    button->AddComponent<Image>();
    button->AddComponent<PointerLog>();
    // Inactive by default, so the button catches nothing until a test puts it over the prop.
    button->SetActive(false);
    Step();
  }

  GameObject* MakeProp(const char* name, Vector3 at, int order) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(at);
    go->AddComponent<BoxCollider2D>();
    go->AddComponent<SpriteRenderer>([&](SpriteRenderer& r) { r.sortingOrder = order; });
    go->AddComponent<PointerLog>();
    return go;
  }

  void PlaceButtonOverProp() {
    const Vector2 p = testing_support::EngineHarness::ScreenPointOf(*prop);
    // Screen points count from a corner, while this position counts from the centre of a 1920 by
    // 1080 screen. Half the size is taken off: the point (960, 540) becomes (0, 0).
    button->GetComponent<RectTransform>()->anchoredPosition = {p.x - 960, p.y - 540};
    button->SetActive(true);
  }

  void PressAt(Vector2 p) {
    // The call only hands the press to the input system; the following Step delivers it. Press and
    // release therefore fall in separate frames.
    harness().engine().input().PointerDown(p);
    Step();
  }
  void ReleaseAt(Vector2 p) {
    harness().engine().input().PointerUp(p);
    Step();
  }

  GameObject* prop = nullptr;
  GameObject* back = nullptr;
  GameObject* canvas = nullptr;
  GameObject* button = nullptr;
};

TEST_F(Pointer, PressReleaseAndClickCases) {
  struct Case {
    const char* what;
    std::function<void(Pointer&)> arrange;
    bool releaseOverProp;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"tap on the prop", [](Pointer&) {}, true, {"prop.down", "prop.up", "prop.click"}},
      {"release outside", [](Pointer&) {}, false, {"prop.down", "prop.up"}},
      {"UI over the collider", [](Pointer& t) { t.PlaceButtonOverProp(); }, true,
       {"button.down", "button.up", "button.click"}},
      {"disabled collider falls through to the one behind",
       [](Pointer& t) { t.prop->GetComponent<BoxCollider2D>()->SetEnabled(false); }, true,
       {"back.down", "back.up", "back.click"}},
      {"inactive prop", [](Pointer& t) { t.prop->SetActive(false); }, true,
       {"back.down", "back.up", "back.click"}},
  };
  for (const auto& c : cases) {
    // Each case gets a new engine. The object pointers from the previous case must not be used
    // before SetUp has replaced them.
    Restart({});
    SetUp();
    c.arrange(*this);
    const Vector2 onProp = testing_support::EngineHarness::ScreenPointOf(*prop);
    PressAt(onProp);
    // The point (5, 5) lies in a corner with nothing under it. The prop that took the press still
    // gets the release there, but no click.
    ReleaseAt(c.releaseOverProp ? onProp : Vector2{5, 5});
    EXPECT_EQ(g_events, c.expected) << c.what;
  }
}

TEST_F(Pointer, PressOnNothingThenReleaseOverAPropSendsNothing) {
  PressAt({5, 5});
  // A release goes to the object that was pressed, not to whatever lies under the pointer, so
  // without a pressed object nothing is sent.
  ReleaseAt(testing_support::EngineHarness::ScreenPointOf(*prop));
  EXPECT_TRUE(g_events.empty());
}

TEST_F(Pointer, ALabelWithoutAHandlerPassesTheClickToItsButton) {
  PlaceButtonOverProp();
  // The logging handler goes away so that Button is the only handler on this object.
  Destroy(button->GetComponent<PointerLog>());
  int clicks = 0;
  auto* b = button->AddComponent<Button>();
  b->onClick.AddListener([&] { ++clicks; });
  GameObject* label = GameObject::Create("label");
  label->transform().SetParent(&button->transform());
  label->AddComponent<RectTransform>([](RectTransform& r) { r.sizeDelta = {50, 20}; });
  // The label can be hit by the pointer but handles nothing, so the click has to travel up to its
  // parent.
  label->AddComponent<Text>([](Text& t) { t.raycastTarget = true; });
  Step();
  Tap(*label);
  EXPECT_EQ(clicks, 1);
  // A button that is not interactable ignores the tap but still covers the prop, so the tap does
  // not fall through.
  b->interactable = false;
  Tap(*label);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(g_events.empty());  // the UI hides the prop below it
}

// A popup shrunk to nothing (scale 0, as closed popups are) collapses onto a point; that point must not
// catch the pointer, or a closed popup over the screen's centre swallows the presses meant for what is there.
TEST_F(Pointer, AUiElementScaledToNothingLetsThePointerThrough) {
  PlaceButtonOverProp();
  // Taken while the button still has its full size; the same point is used for all three scales.
  const Vector2 centre = testing_support::EngineHarness::ScreenPointOf(*button);
  // Zero width or zero height alone is enough to let the pointer through, not only both together.
  for (const Vector3 scale : {Vector3{0, 0, 1}, Vector3{0, 1, 1}, Vector3{1, 0, 1}}) {
    g_events.clear();
    button->transform().SetLocalScale(scale);
    PressAt(centre);
    ReleaseAt(centre);
    EXPECT_EQ(g_events, (std::vector<std::string>{"prop.down", "prop.up", "prop.click"}));
  }
}

TEST_F(Pointer, FrameStateShowsEachPressAndReleaseInItsOwnFrame) {
  const Vector2 p{100, 200};
  auto& input = harness().engine().input();
  // Press and release arrive before the same frame. They are spread over two frames, so code that
  // polls once a frame still sees a short tap.
  input.PointerDown(p);
  input.PointerUp(p);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  // The ended touch is still counted in the frame that reports its end and is gone in the next
  // one.
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  // The last position stays readable after the touch has gone.
  EXPECT_EQ(Input::mousePosition().y, 200);
  // The back key shows up as Escape and, having no release of its own, counts as pressed for a
  // single frame.
  input.BackKey();
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  Step();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
}

}  // namespace
