/*
 * These tests check the arithmetic that links screen pixels, canvas units and world units. The
 * scale factor is tested on a bare scaler with no engine running, and the other tests use the
 * engine fixture. Nested rectangles are followed from canvas to panel to icon, with each expected
 * rectangle worked out from its parent's. The remaining tests cover the screen size after a change
 * of orientation, and the camera's conversion in both directions.
 */
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

TEST(CanvasScalerPicks, ScaleFactorByModeAndMatch) {
  struct Case {
    CanvasScaler::ScaleMode mode;
    CanvasScaler::ScreenMatchMode match;
    Vector2 reference;
    float matchValue;
    int w, h;
    float expected;
  };
  using M = CanvasScaler::ScaleMode;
  using S = CanvasScaler::ScreenMatchMode;
  // On a 960x1080 screen with a 1920x1080 reference, the width ratio is 0.5 and the height ratio
  // is 1. Match 0 takes the width and match 1 the height, while Expand takes the smaller ratio and
  // Shrink the larger.
  const Case cases[] = {
      {M::ConstantPixelSize, S::MatchWidthOrHeight, {1920, 1080}, 0.5f, 1280, 720, 1.0f},
      {M::ScaleWithScreenSize, S::MatchWidthOrHeight, {1920, 1080}, 0.0f, 960, 1080, 0.5f},
      {M::ScaleWithScreenSize, S::MatchWidthOrHeight, {1920, 1080}, 1.0f, 960, 1080, 1.0f},
      // Halfway in log space: sqrt(0.5 * 1).
      {M::ScaleWithScreenSize, S::MatchWidthOrHeight, {1920, 1080}, 0.5f, 960, 1080, 0.70710678f},
      {M::ScaleWithScreenSize, S::MatchWidthOrHeight, {1080, 1920}, 0.5f, 1080, 1920, 1.0f},
      {M::ScaleWithScreenSize, S::Expand, {1920, 1080}, 0, 960, 1080, 0.5f},
      {M::ScaleWithScreenSize, S::Shrink, {1920, 1080}, 0, 960, 1080, 1.0f},
  };
  for (const auto& c : cases) {
    // The scaler is attached to no object: the factor depends only on its own fields and the size
    // passed in.
    CanvasScaler s;
    s.uiScaleMode = c.mode;
    s.screenMatchMode = c.match;
    s.referenceResolution = c.reference;
    s.matchWidthOrHeight = c.matchValue;
    EXPECT_NEAR(s.ComputeScaleFactor(c.w, c.h), c.expected, 1e-5) << c.w << "x" << c.h << " match " << c.matchValue;
  }
}

class Ui : public EngineTest {};

TEST_F(Ui, RectTransformsNestAnchorsPivotsScaleAndTheCanvasScale) {
  // Half of the 1920x1080 reference in both directions, so the canvas scale is 0.5 whatever the
  // match value.
  Screen::SetResolution(960, 540);
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<CanvasScaler>([](CanvasScaler& s) {
    s.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    s.referenceResolution = {1920, 1080};
  });
  GameObject* panel = GameObject::Create("Panel");
  panel->transform().SetParent(&canvas->transform());
  auto* pr = panel->AddComponent<RectTransform>([](RectTransform& r) {  // stretched over the right half
    r.anchorMin = {0.5f, 0};
    r.anchorMax = {1, 1};
    // With anchors spread apart, sizeDelta is added to the area between them, so zero makes the
    // panel fill that area exactly.
    r.sizeDelta = {0, 0};
  });
  GameObject* icon = GameObject::Create("Icon");
  icon->transform().SetParent(&panel->transform());
  auto* ir = icon->AddComponent<RectTransform>([](RectTransform& r) {  // bottom-left corner of the panel
    r.anchorMin = r.anchorMax = {0, 0};
    r.pivot = {0, 0};
    r.anchoredPosition = {100, 50};
    r.sizeDelta = {200, 100};
  });
  // The right half of 960 pixels starts at 480 and is 480 wide, over the full height of 540. The
  // anchors give this in screen pixels, however large a canvas unit is.
  EXPECT_EQ(pr->GetScreenRect(), (Rect{480, 0, 480, 540}));
  // Offsets and sizes are in canvas units and so are halved: x = 480 + 100 * 0.5 = 530, y = 50 *
  // 0.5 = 25, and the size is 200x100 halved to 100x50.
  EXPECT_EQ(ir->GetScreenRect(), (Rect{530, 25, 100, 50}));
  icon->transform().SetLocalScale({0.5f, 0.5f, 1});  // about its pivot, the bottom-left corner
  // The pivot is at the corner, so only the size halves; with a central pivot the corner would
  // move as well.
  EXPECT_EQ(ir->GetScreenRect(), (Rect{530, 25, 50, 25}));
  GameObject* loose = GameObject::Create("Loose");
  // Under no canvas there is nothing to measure against, and the result is the empty rectangle.
  EXPECT_EQ(loose->AddComponent<RectTransform>()->GetScreenRect(), Rect{});
}

TEST_F(Ui, ScreenOrientationTurnsTheScreen) {
  Screen::SetResolution(1920, 1080);
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
  Screen::SetOrientation(ScreenOrientation::Portrait);
  // Turning from landscape to portrait swaps the two sizes. Going on to the upside-down portrait
  // must not swap them again, and landscape right restores the width of 1920.
  EXPECT_EQ(Screen::width(), 1080);
  EXPECT_EQ(Screen::height(), 1920);
  Screen::SetOrientation(ScreenOrientation::PortraitUpsideDown);
  EXPECT_EQ(Screen::width(), 1080);
  Screen::SetOrientation(ScreenOrientation::LandscapeRight);
  EXPECT_EQ(Screen::width(), 1920);
  Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
  EXPECT_EQ(Screen::sleepTimeout(), -1);
}

TEST_F(Ui, CameraMapsScreenToWorldWithAForcedAspect) {
  Screen::SetResolution(1000, 1000);
  GameObject* go = GameObject::Create("cam");
  go->SetTag("MainCamera");
  go->transform().SetPosition({1, 2, -10});
  auto* cam = go->AddComponent<Camera>();
  ASSERT_EQ(Camera::main(), cam);
  // The screen is square, so 1.6 can only come from this call. The view reaches 5 units up from
  // the centre, and 5 * 1.6 = 8 units to the side.
  cam->SetAspect(1.6f);
  // The top right pixel lies half a view away from the camera position (1, 2), which gives (9, 7).
  const Vector3 topRight = cam->ScreenToWorldPoint({1000, 1000, 0});
  EXPECT_NEAR(topRight.x, 1 + 8.0f, 1e-4);
  EXPECT_NEAR(topRight.y, 2 + 5.0f, 1e-4);
  // A point straight ahead of the camera lands in the middle of the 1000x1000 screen, whatever the
  // aspect.
  const Vector3 back = cam->WorldToScreenPoint({1, 2, 0});
  EXPECT_NEAR(back.x, 500, 1e-3);
  EXPECT_NEAR(back.y, 500, 1e-3);
  go->SetTag("Untagged");
  // The main camera is looked up by tag each time, so removing the tag takes effect at once,
  // although the camera itself still exists.
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
