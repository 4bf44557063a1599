/*
 * Runs the small visual components of the shell on a live engine and checks what they do to scale,
 * rotation and scene. Each test builds its objects by hand, steps frames or simulated seconds, and
 * reads the transforms back. Values set in the AddComponent callbacks are the settings the
 * component starts with. The expected angles and scales follow from speed times time, so the frame
 * length matters wherever a component works per frame.
 */
#include <cmath>
#include <string>

#include "engine/core/Screen.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "shell/BtnClick.h"
#include "shell/Loading.h"
#include "shell/LoadingUIController.h"
#include "shell/ObjectScaler.h"
#include "shell/PageScaler.h"
#include "shell/scenemanage.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using shell::BtnClick;
using shell::Loading;
using shell::LoadingUIController;
using shell::ObjectScaler;
using shell::PageScaler;
using shell::scenemanage;
using testing_support::HarnessOptions;

// Signed z angle in (-180, 180].
float ZAngle(const GameObject& go) {
  // A reading of 270 becomes 270 - 360 = -90, while 180 stays 180.
  float z = go.transform().localEulerAngles().z;
  return z > 180.0f ? z - 360.0f : z;
}

class SceneComponentsTest : public testing_support::EngineTest {};

TEST_F(SceneComponentsTest, PageScalerPicksTheLayoutByOrientation) {
  struct Case {
    int width, height;
    engine::Vector2 reference;
  };
  // 1079x1080 is only one pixel taller than wide and still counts as portrait; the square
  // 1000x1000 falls on the landscape side.
  const Case cases[] = {
      {1080, 1920, {1080, 1920}}, {1079, 1080, {1080, 1920}}, {1920, 1080, {1920, 1080}},
      {1000, 1000, {1920, 1080}}, {2400, 1080, {1920, 1080}},
  };
  for (const Case& c : cases) {
    engine::Screen::SetResolution(c.width, c.height);
    GameObject* canvas = GameObject::Create("Canvas");
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>([](engine::CanvasScaler& s) {
      // Both settings start out different from the expected ones, so the checks below show that
      // PageScaler itself changed them.
      s.screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Expand;
      s.matchWidthOrHeight = 1.0f;
    });
    auto* page = canvas->AddComponent<PageScaler>();
    Step();
    // The test never assigns ResolutionCanvas, so the component has to find the scaler on its own
    // object.
    EXPECT_EQ(page->ResolutionCanvas.get(), scaler);
    EXPECT_EQ(scaler->referenceResolution, c.reference) << c.width << "x" << c.height;
    EXPECT_EQ(scaler->screenMatchMode, engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0.5f);
    // Removed at once so that the next case starts without this canvas.
    engine::DestroyImmediate(canvas);
  }
}

// Thirty frames at two frame rates: Loading turns by frames, the hub's overlay by seconds.
TEST_F(SceneComponentsTest, SpinnersTurnPerFrameAndPerSecond) {
  struct Case {
    double frameSeconds;
    float overlayDegrees;
  };
  // Thirty frames last 0.5 s or 1 s, so 90 degrees per second gives 45 or 90 for the overlay's
  // wheel. The frame-based spinner ends at -90 both times, which is 3 degrees a frame.
  for (const Case c : {Case{1.0 / 60.0, 45.0f}, Case{1.0 / 30.0, 90.0f}}) {
    HarnessOptions o;
    o.frameSeconds = c.frameSeconds;
    Restart(std::move(o));
    GameObject* spinner = GameObject::Create("Spinner");
    spinner->AddComponent<Loading>();
    GameObject* overlay = GameObject::Create("LoadingUI");
    GameObject* picture = GameObject::Create("Wheel");
    picture->transform().SetParent(&overlay->transform());
    auto* image = picture->AddComponent<engine::Image>();
    overlay->AddComponent<LoadingUIController>([image](LoadingUIController& l) {
      l.loadingImage = image;
      l.loadingRotateSpeed = 90.0f;
    });
    StepFrames(30);
    EXPECT_NEAR(ZAngle(*spinner), -90.0f, 0.05f) << "frame time " << c.frameSeconds;
    EXPECT_NEAR(ZAngle(*picture), c.overlayDegrees, 0.05f) << "frame time " << c.frameSeconds;
    EXPECT_NEAR(ZAngle(*overlay), 0.0f, 1e-4f) << "the overlay itself turned";
  }
}

TEST_F(SceneComponentsTest, LoadingOverlayShowsAndHidesWithItsImage) {
  GameObject* overlay = GameObject::Create("LoadingUI");
  GameObject* picture = GameObject::Create("Wheel");
  picture->transform().SetParent(&overlay->transform());
  auto* image = picture->AddComponent<engine::Image>();
  auto* loading = overlay->AddComponent<LoadingUIController>([image](LoadingUIController& l) {
    l.loadingImage = image;
    l.loadingRotateSpeed = 60.0f;
  });
  Step();

  loading->Initialize();
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_FALSE(image->enabled());
  // The angle is not assumed to be zero, as the wheel may have turned in the frame stepped before
  // Initialize.
  const float before = ZAngle(*picture);
  StepFrames(30);
  EXPECT_FLOAT_EQ(ZAngle(*picture), before) << "turned while hidden";

  loading->SetAvtive(true);
  EXPECT_TRUE(overlay->activeInHierarchy());
  EXPECT_TRUE(image->enabled());
  StepFrames(30);
  // Measured from the angle before hiding: half a second at 60 degrees per second is 30 degrees.
  EXPECT_NEAR(ZAngle(*picture) - before, 30.0f, 0.05f);

  loading->SetAvtive(false);
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_FALSE(image->enabled());
}

TEST_F(SceneComponentsTest, ObjectScalerPulsesOutAndBackForever) {
  GameObject* star = GameObject::Create("Star");
  star->AddComponent<ObjectScaler>([](ObjectScaler& s) { s.Scale = 1.2f; });
  Step();  // Start: the pulse begins from scale 1
  const double t0 = engine::Time::time();
  // `t` counts from t0, and only the time still missing is run, so the calls must come in rising
  // order: scaleAt(0.4) after scaleAt(0.2) runs 0.2 s more.
  auto scaleAt = [&](double t) {
    RunFor(t0 + t - engine::Time::time());
    return star->transform().localScale();
  };
  const engine::Vector3 mid = scaleAt(0.2);
  EXPECT_GT(mid.x, 1.0f);
  EXPECT_LT(mid.x, 1.2f);
  EXPECT_NEAR(scaleAt(0.4).x, 1.2f, 0.01f);
  EXPECT_NEAR(scaleAt(0.8).x, 1.0f, 0.01f);
  // One pulse takes 0.8 s, 0.4 out and 0.4 back. Ten whole pulses and another 0.4 s land on the
  // peak at 8.4 s.
  const engine::Vector3 later = scaleAt(10.0 * 0.8 + 0.4);
  EXPECT_NEAR(later.x, 1.2f, 0.01f) << "the pulse stopped";
  EXPECT_FLOAT_EQ(later.y, later.x);
  EXPECT_FLOAT_EQ(later.z, later.x);
}

TEST_F(SceneComponentsTest, BtnClickShrinksWhileHeld) {
  GameObject* button = GameObject::Create("Play");
  auto* click = button->AddComponent<BtnClick>();
  Step();
  click->onPointerDown();
  RunFor(0.05);
  // After 0.05 s the button must be on its way, between 1 and 0.85; a jump straight to the end
  // value would fail here.
  EXPECT_LT(button->transform().localScale().x, 1.0f);
  EXPECT_GT(button->transform().localScale().x, 0.85f);
  RunFor(0.06);
  // 0.05 + 0.06 = 0.11 s since the press, by which time the shrink has to be complete.
  EXPECT_FLOAT_EQ(button->transform().localScale().x, 0.85f);
  EXPECT_FLOAT_EQ(button->transform().localScale().y, 0.85f);
  click->onPointerUp();
  RunFor(0.11);
  EXPECT_FLOAT_EQ(button->transform().localScale().x, 1.0f);
}

TEST_F(SceneComponentsTest, NextSceneGoesToTheStoryHomeInTheBackground) {
  Restart({.buildList = {{"Boot", [] { GameObject::Create("Next")->AddComponent<scenemanage>(); }},
                         {"StoryHome", [] {}},
                         {"Page", [] {}}}});
  engine::SceneManager::LoadScene(0);
  Step();
  GameObject::Find("Next")->GetComponent<scenemanage>()->nextScene();
  // Waits up to 0.2 s instead of stepping one frame, because a background load does not have to
  // finish in the next frame.
  EXPECT_TRUE(RunUntil([] { return engine::SceneManager::GetActiveScene().name == "StoryHome"; }, 0.2));
}

}  // namespace
