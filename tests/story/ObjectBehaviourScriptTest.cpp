/*
 * Checks the story's general prop behaviour: turning, swinging, pulsing, tinting, presses, sprite
 * animation, moving along a path and a delayed start event. The fixture sets up a main camera, and
 * MakeProp builds one prop with only the features a test switches on. Tests then step frames one
 * at a time to follow a motion, or run for a stretch of time, and read the transform, the sprite
 * renderer or a count kept by an event listener. Harness presses and releases drive the button
 * cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Quaternion.h"
#include "engine/media/Sprite.h"
#include "engine/media/Texture.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "story/ObjectBehaviourScript.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

using PropSetup = std::function<void(ObjectBehaviourScript&)>;

// The local z angle folded into (-180, 180], so a swing through 0 reads as a small negative angle.
float SignedZ(const Transform& t) {
  // 350 becomes -10, while 180 stays 180.
  const float z = t.localEulerAngles().z;
  return z > 180.0f ? z - 360.0f : z;
}

class Prop : public EngineTest {
 protected:
  void SetUp() override {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
  }

  // A prop with a collider and a sprite renderer; `before` runs on the object before the behaviour is added.
  ObjectBehaviourScript* MakeProp(const PropSetup& setup, const std::function<void(GameObject&)>& before = {},
                                  bool withRenderer = true) {
    GameObject* go = GameObject::Create("prop");
    go->AddComponent<BoxCollider2D>();
    if (withRenderer) go->AddComponent<SpriteRenderer>();
    if (before) before(*go);
    // Setup fills the fields before the behaviour's creation step runs, so creation sees maxScale
    // and can overwrite pressedColor. A starting scale or angle belongs to the object and has to
    // be set in `before`.
    return go->AddComponent<ObjectBehaviourScript>([&](ObjectBehaviourScript& p) { setup(p); });
  }

  static Transform& T(ObjectBehaviourScript* p) { return *p->transform(); }
};

// --- creation ---

TEST_F(Prop, CreationWithPulseStartsAtTheUpperScale) {
  auto* p = MakeProp([](ObjectBehaviourScript& s) {
    s.scaleObject = true;
    s.maxScale = 1.3f;
  });
  EXPECT_FLOAT_EQ(p->currentScale, 1.3f);
  EXPECT_EQ(T(p).localScale(), (Vector3{1.3f, 1.3f, 1.3f}));
}

TEST_F(Prop, CreationWithoutPulseTakesRestScaleAndResetsPressedColour) {
  auto* p = MakeProp([](ObjectBehaviourScript& s) { s.pressedColor = {1, 2, 3, 4}; },
                     [](GameObject& go) { go.transform().SetLocalScale({0.7f, 0.4f, 1}); });
  // Only x goes into currentScale. The uneven scale on the object itself, 0.7 by 0.4, is left as
  // it was.
  EXPECT_FLOAT_EQ(p->currentScale, 0.7f);
  EXPECT_EQ(T(p).localScale(), (Vector3{0.7f, 0.4f, 1}));
  // The colour given in setup is overwritten, so a pressed colour set before creation has no
  // effect.
  EXPECT_EQ(p->pressedColor, (Color32{183, 163, 123, 255}));
  EXPECT_EQ(p->mySp.get(), p->gameObject()->GetComponent<SpriteRenderer>());
}

TEST_F(Prop, PropWithoutRendererStillTurnsAndTakesPresses) {
  auto* p = MakeProp(
      [](ObjectBehaviourScript& s) {
        s.useChangeColor = true;
        s.isButton = true;
        s.rotateObject = true;
        s.rotateSpeed = 1.0f;
      },
      {}, false);
  EXPECT_FALSE(p->mySp);
  int clicks = 0;
  p->myOwnEvent.AddListener([&] { ++clicks; });
  Press(*p->gameObject());
  EXPECT_TRUE(p->isPressed);
  Release(*p->gameObject());
  EXPECT_EQ(clicks, 1);
  // Nothing here steps frames except Press and Release. At 1 degree a frame, more than 0.5 proves
  // that the prop turned without a renderer.
  EXPECT_GT(SignedZ(T(p)), 0.5f);
}

// --- rotation ---

TEST_F(Prop, TurnIsPerFrameNotPerSecond) {
  testing_support::HarnessOptions options;
  // Long frames tell the two readings apart: 20 frames of 1.5 degrees make 30, while 1.5 degrees a
  // second over the same 2 s would make 3.
  options.frameSeconds = 0.1;
  Restart(options);
  auto* p = MakeProp([](ObjectBehaviourScript& s) {
    s.rotateObject = true;
    s.rotateSpeed = 1.5f;
  });
  StepFrames(20);
  EXPECT_NEAR(SignedZ(T(p)), 30.0f, 0.01f);
}

TEST_F(Prop, SwingFromZeroWithDefaultLimitsStaysBetweenJustBelowZeroAndMaxAngel) {
  auto* p = MakeProp([](ObjectBehaviourScript& s) {
    s.rotateObject = true;
    s.isPingPongRotate = true;
  });
  float lowest = 0, highest = 0;
  int reversals = 0;
  float lastSpeed = p->rotateSpeed;
  for (int frame = 0; frame < 1200; ++frame) {
    Step();
    const float a = SignedZ(T(p));
    lowest = std::min(lowest, a);
    highest = std::max(highest, a);
    // A reversal flips the sign of rotateSpeed, so a changed value between frames marks one.
    if (p->rotateSpeed != lastSpeed) ++reversals;
    lastSpeed = p->rotateSpeed;
  }
  // Up to about 9.5 and back to just below 0, where 359.95 reads above maxAngel; -11.5 is never reached.
  EXPECT_GT(highest, 9.5f);
  // The swing turns only after passing its limit, so the angle may overshoot by a small step,
  // which the 0.1 allows for.
  EXPECT_LT(highest, 9.5f + 0.1f);
  EXPECT_LT(lowest, 0.0f);
  EXPECT_GT(lowest, -0.1f);
  EXPECT_GE(reversals, 5);
}

TEST_F(Prop, SwingStartingAt20DegreesReversesEveryFrame) {
  auto* p = MakeProp([](ObjectBehaviourScript& s) {
    s.rotateObject = true;
    s.isPingPongRotate = true;
  }, [](GameObject& go) { go.transform().SetLocalEulerAngles({0, 0, 20}); });
  float last = p->rotateSpeed;
  for (int frame = 0; frame < 300; ++frame) {
    Step();
    // 20 degrees is already above the upper limit of about 9.5, and one step does not bring it
    // back inside. The speed therefore flips again in each frame and the prop trembles where it
    // stands.
    ASSERT_EQ(p->rotateSpeed, -last) << "frame " << frame;
    last = p->rotateSpeed;
    ASSERT_NEAR(SignedZ(T(p)), 20.0f, 0.1f) << "frame " << frame;
  }
}

// --- pulse ---

TEST_F(Prop, PulseClosesTheGapByFrameTimeTimesSpeed) {
  auto* p = MakeProp([](ObjectBehaviourScript& s) { s.scaleObject = true; });
  // First frame: already at 1.1, so the pulse turns towards 0.9.
  Step();
  // currentScale holds the target of the pulse, not the scale being shown.
  EXPECT_FLOAT_EQ(p->currentScale, 0.9f);
  const float k = Time::deltaTime() * 2.0f;
  Step();
  // The first frame only changed the target, so the shown scale still starts from 1.1. With k =
  // 2/60 it moves to about 1.0933.
  EXPECT_NEAR(T(p).localScale().x, 1.1f + (0.9f - 1.1f) * k, 1e-5f);
  EXPECT_FLOAT_EQ(T(p).localScale().y, T(p).localScale().x);
}

TEST_F(Prop, PulseSwingsBetweenItsLimitsAndTurnsNearThem) {
  auto* p = MakeProp([](ObjectBehaviourScript& s) { s.scaleObject = true; });
  // Both start outside the possible range, so the first frame replaces them.
  float lowest = 10, highest = 0;
  int turns = 0;
  float target = p->currentScale;
  for (int frame = 0; frame < 1200; ++frame) {
    Step();
    const float x = T(p).localScale().x;
    lowest = std::min(lowest, x);
    highest = std::max(highest, x);
    if (p->currentScale != target) ++turns;
    target = p->currentScale;
  }
  EXPECT_GE(lowest, 0.9f);
  // Each frame closes only a share of the gap, so the scale would creep towards 0.9 without quite
  // arriving. The pulse therefore turns once it is within 0.05 of the limit, and the upper end
  // works the same way.
  EXPECT_LE(lowest, 0.95f + 1e-4f);
  EXPECT_LE(highest, 1.1f);
  EXPECT_GE(highest, 1.05f - 1e-4f);
  EXPECT_GE(turns, 6);
}

TEST_F(Prop, PulseStepIsClampedToTheTarget) {
  auto* p = MakeProp([](ObjectBehaviourScript& s) {
    s.scaleObject = true;
    // 1000 times 1/60 is a factor of about 16.7. Unclamped, the step from 1.1 towards 0.9 would
    // land near -2.2.
    s.scaleSpeed = 1000.0f;
  });
  Step();  // turns towards minScale
  Step();
  EXPECT_FLOAT_EQ(T(p).localScale().x, 0.9f);
}

// --- tint ---

TEST_F(Prop, TintMovesAllFourChannelsTowardsWhiteWhenNotHeld) {
  auto* p = MakeProp([](ObjectBehaviourScript& s) { s.useChangeColor = true; });
  // Starting from transparent black gives all four channels the same gap of 1 to white, so each
  // must rise by exactly k, alpha included.
  p->mySp->color = {0, 0, 0, 0};
  Step();
  const float k = Time::deltaTime() * 5.0f;
  const Color c = p->mySp->color;
  EXPECT_NEAR(c.r, k, 1e-6f);
  EXPECT_NEAR(c.g, k, 1e-6f);
  EXPECT_NEAR(c.b, k, 1e-6f);
  EXPECT_NEAR(c.a, k, 1e-6f);
}

TEST_F(Prop, TintApproachesPressedColourWhileHeldAndFadesBackAtTheSameSpeed) {
  auto* p = MakeProp([](ObjectBehaviourScript& s) {
    s.isButton = true;
    s.useChangeColor = true;
  });
  const float k = 5.0f / 60.0f;
  const Color pressed = Color32{183, 163, 123, 255}.ToColor();
  Press(*p->gameObject());
  for (int frame = 0; frame < 10; ++frame) {
    // Blue has the widest gap between white and the pressed colour, 1 against 123/255, which makes
    // it the easiest channel to measure.
    const float gapBefore = p->mySp->color.b - pressed.b;
    Step();
    // Each frame leaves 1 - 5/60, about 0.917, of the gap. Comparing with the frame before keeps
    // rounding from building up over the ten frames.
    ASSERT_NEAR(p->mySp->color.b - pressed.b, gapBefore * (1 - k), 1e-5f) << "held frame " << frame;
  }
  Release(*p->gameObject());
  EXPECT_FALSE(p->isPressed);
  for (int frame = 0; frame < 10; ++frame) {
    const float gapBefore = 1.0f - p->mySp->color.g;
    Step();
    ASSERT_NEAR(1.0f - p->mySp->color.g, gapBefore * (1 - k), 1e-5f) << "released frame " << frame;
  }
  // After 180 more frames the remaining gap is far below the tolerance, so the tint counts as
  // fully back to white.
  RunFor(3.0);
  EXPECT_NEAR(p->mySp->color.r, 1.0f, 1e-4f);
}

TEST_F(Prop, TintStaysOffWithoutTheSetting) {
  auto* p = MakeProp([](ObjectBehaviourScript& s) { s.isButton = true; });
  Press(*p->gameObject());
  StepFrames(10);
  EXPECT_EQ(p->mySp->color, Color::white());
}

// --- presses ---

struct PressCase {
  const char* name;
  bool isButton;
  bool onPressedActive;
  int afterPress;
  // A running total, not the number fired by the release: 1 after the press and 1 after the
  // release means that the release added none.
  int afterRelease;
  friend void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }
};

class PressEvents : public Prop, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressEvents, ClickEventFiresOnceAtTheRightMoment) {
  const PressCase c = GetParam();
  auto* p = MakeProp([&](ObjectBehaviourScript& s) {
    s.isButton = c.isButton;
    s.onPressedActive = c.onPressedActive;
  });
  int fired = 0;
  p->myOwnEvent.AddListener([&] { ++fired; });
  Press(*p->gameObject());
  EXPECT_EQ(fired, c.afterPress);
  // A prop that is not a button ignores the press entirely and does not even note that it is held.
  EXPECT_EQ(p->isPressed, c.isButton);
  Release(*p->gameObject());
  EXPECT_EQ(fired, c.afterRelease);
  EXPECT_FALSE(p->isPressed);
}

INSTANTIATE_TEST_SUITE_P(Props, PressEvents,
                         ::testing::Values(PressCase{"OnClick", true, false, 0, 1},
                                           PressCase{"OnPress", true, true, 1, 1},
                                           PressCase{"NotAButton", false, false, 0, 0},
                                           PressCase{"NotAButtonOnPress", false, true, 0, 0}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(Prop, ReleaseAwayFromThePropClearsThePressWithoutAClick) {
  auto* p = MakeProp([](ObjectBehaviourScript& s) {
    s.isButton = true;
    s.useAnimation = true;
  });
  int fired = 0;
  p->myOwnEvent.AddListener([&] { ++fired; });
  Press(*p->gameObject());
  // Shows that the press took hold, so the return to 1.0 below is a real change.
  EXPECT_FLOAT_EQ(T(p).localScale().x, 0.9f);
  harness().engine().input().PointerUp({5, 5});  // far off in the screen's corner
  Step();
  // Letting go elsewhere still has to clear the held state and restore the scale. Only the click
  // is left out.
  EXPECT_FALSE(p->isPressed);
  EXPECT_FLOAT_EQ(T(p).localScale().x, 1.0f);
  EXPECT_EQ(fired, 0);
}

TEST_F(Prop, PressFeedbackShrinksToNinetyPercentOfTheRestScale) {
  auto* p = MakeProp([](ObjectBehaviourScript& s) {
    s.isButton = true;
    s.useAnimation = true;
  }, [](GameObject& go) { go.transform().SetLocalScale({0.8f, 0.8f, 0.8f}); });
  Press(*p->gameObject());
  // The feedback multiplies the rest scale, 0.8 * 0.9 = 0.72, and does not set a fixed 0.9.
  EXPECT_NEAR(T(p).localScale().x, 0.72f, 1e-6f);
  EXPECT_NEAR(T(p).localScale().z, 0.72f, 1e-6f);
  Release(*p->gameObject());
  EXPECT_FLOAT_EQ(T(p).localScale().x, 0.8f);
}

TEST_F(Prop, PressFeedbackIsOffWhileThePropPulses) {
  auto* p = MakeProp([](ObjectBehaviourScript& s) {
    s.isButton = true;
    s.useAnimation = true;
    s.scaleObject = true;
    s.scaleSpeed = 0.0f;  // hold the pulse still, so any change comes from the press
  });
  Press(*p->gameObject());
  EXPECT_FLOAT_EQ(T(p).localScale().x, 1.1f);
  Release(*p->gameObject());
  // The release must not put the rest scale back either, or the pulse would jump.
  EXPECT_FLOAT_EQ(T(p).localScale().x, 1.1f);
}

// --- flip-book ---

std::vector<std::shared_ptr<Sprite>> Frames(int n) {
  std::vector<std::shared_ptr<Sprite>> out;
  // Each sprite is a separate object, so a frame can be recognised by comparing pointers.
  for (int i = 0; i < n; ++i) out.push_back(Sprite::Create(std::make_shared<Texture>(1, 1)));
  return out;
}

struct FlipCase {
  const char* name;
  int loopCountAnim;
  // loopCountAnim counts extra passes, so the total is 4 * (n + 1): 2 gives 12 and 0 gives 4. The
  // -1 case plays a single pass, just like 0.
  int framesShown;
  friend void PrintTo(const FlipCase& c, std::ostream* os) { *os << c.name; }
};

class FlipBook : public Prop, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(FlipBook, NonLoopingPlaysItsPassesThenFiresOnce) {
  const FlipCase c = GetParam();
  const auto frames = Frames(4);
  auto* p = MakeProp([&](ObjectBehaviourScript& s) {
    s.changeSpriteAnim = true;
    s.spritesList = frames;
    s.loopCountAnim = c.loopCountAnim;
    s.animSpeed = 0.4f;      // 0.1 s a frame, six frames of the clock
    s.spritesListIndex = 3;  // the page start rewinds it
  });
  int events = 0;
  double eventTime = -1;
  p->animationEvent.AddListener([&] {
    ++events;
    eventTime = Time::time();
  });
  int shown = 0;
  // Starts empty, so the first sprite shown counts as a change.
  std::shared_ptr<Sprite> last;
  std::vector<int> order;
  // 600 frames are 10 s, while the longest case ends after about 1.2 s. The rest of the run would
  // expose an extra pass or a second event.
  for (int frame = 0; frame < 600; ++frame) {
    Step();
    if (p->mySp->sprite != last) {
      last = p->mySp->sprite;
      ++shown;
      // A sprite from outside the list would give index 4, which the order check below rejects.
      order.push_back(static_cast<int>(std::find(frames.begin(), frames.end(), last) - frames.begin()));
    }
  }
  EXPECT_EQ(shown, c.framesShown);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(last, frames[3]);  // the last frame stays shown
  ASSERT_FALSE(order.empty());
  // The order must begin at 0 although setup left the index at 3, and run 0, 1, 2, 3 again for
  // each further pass.
  for (size_t i = 0; i < order.size(); ++i) ASSERT_EQ(order[i], static_cast<int>(i % 4));
  // Each pass takes animSpeed; it starts in the first frame.
  EXPECT_NEAR(eventTime, 1.0 / 60.0 + 0.4 * c.framesShown / 4, 1.5 / 60.0);
}

INSTANTIATE_TEST_SUITE_P(Props, FlipBook,
                         ::testing::Values(FlipCase{"TwoExtraPasses", 2, 12}, FlipCase{"OneExtraPass", 1, 8},
                                           FlipCase{"Zero", 0, 4}, FlipCase{"Default", -1, 4}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(Prop, LoopingFlipBookNeverFiresAndCountsItsPassesDownToZero) {
  const auto frames = Frames(4);
  auto* p = MakeProp([&](ObjectBehaviourScript& s) {
    s.changeSpriteAnim = true;
    s.loopSpriteAnim = true;
    s.spritesList = frames;
    s.loopCountAnim = 2;
    s.animSpeed = 0.4f;
  });
  int events = 0;
  p->animationEvent.AddListener([&] { ++events; });
  RunFor(3.0);  // seven passes and a half
  EXPECT_EQ(events, 0);
  // The counter stops at 0 and does not go negative, even though more passes have been played than
  // it allowed for.
  EXPECT_EQ(p->loopCountAnim, 0);
  const auto shownNow = p->mySp->sprite;
  // 0.15 s is longer than one 0.1 s frame but shorter than the 0.4 s pass, so a running animation
  // must show a different sprite.
  RunFor(0.15);
  EXPECT_NE(p->mySp->sprite, shownNow);  // still playing
}

TEST_F(Prop, FlipBookWithoutFramesLogsAndEndsQuietly) {
  LogCapture log;
  auto* p = MakeProp([](ObjectBehaviourScript& s) { s.changeSpriteAnim = true; });
  int events = 0;
  p->animationEvent.AddListener([&] { ++events; });
  RunFor(1.0);
  // An empty list does not count as a finished pass, so listeners waiting for the end hear
  // nothing.
  EXPECT_EQ(events, 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no frames"));
}

// --- path move ---

TEST_F(Prop, MoveGoesToEndPositionOnceWithoutLoop) {
  auto* p = MakeProp([](ObjectBehaviourScript& s) {
    s.moveObject = true;
    s.endPosition = {2, 1, 0};
    s.moveTime = 0.5f;
  }, [](GameObject& go) { go.transform().SetLocalPosition({-1, 0, 0}); });
  RunFor(0.25);
  const Vector3 mid = T(p).localPosition();
  // Only the bounds are checked halfway, so the test does not fix the easing of the move.
  EXPECT_GT(mid.x, -1.0f);
  EXPECT_LT(mid.x, 2.0f);
  RunFor(1.0);
  // 1.25 s have passed for a 0.5 s move, so this also shows that the prop stays at the end,
  // exactly on the target.
  EXPECT_EQ(T(p).localPosition(), (Vector3{2, 1, 0}));
}

TEST_F(Prop, MoveWithZeroTimeArrivesInTheFirstFrame) {
  auto* p = MakeProp([](ObjectBehaviourScript& s) {
    s.moveObject = true;
    s.endPosition = {3, 0, 0};
  });
  // moveTime keeps its default here, and the prop must stand exactly on the end position after
  // this single frame.
  Step();
  EXPECT_EQ(T(p).localPosition(), (Vector3{3, 0, 0}));
}

TEST_F(Prop, PingPongMoveGoesBackAndForthForever) {
  auto* p = MakeProp([](ObjectBehaviourScript& s) {
    s.moveObject = true;
    s.moveLoop = true;
    s.movePingPong = true;
    s.startPosition = {0, 0, 0};
    s.endPosition = {2, 0, 0};
    s.moveTime = 0.2f;
  });
  for (int leg = 0; leg < 20; ++leg) {
    // Even legs head for 2 and odd ones for 0. The exact comparison below works only because a leg
    // lands on its goal without rounding.
    const float goal = leg % 2 == 0 ? 2.0f : 0.0f;
    ASSERT_TRUE(RunUntil([&] { return T(p).localPosition().x == goal; }, 1.0)) << "leg " << leg;
    Step();  // leave the rest point
  }
}

TEST_F(Prop, LoopWithoutPingPongJumpsBackToStartInWorldUnits) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform().SetPosition({10, 0, 0});
  auto* p = MakeProp([](ObjectBehaviourScript& s) {
    s.moveObject = true;
    s.moveLoop = true;
    s.startPosition = {11, 0, 0};  // world: one unit right of the parent
    s.endPosition = {3, 0, 0};     // local
    s.moveTime = 0.2f;
  }, [&](GameObject& go) { go.transform().SetParent(&parent->transform(), false); });
  int arrivals = 0, jumps = 0;
  float last = T(p).localPosition().x;
  // 90 frames are 1.5 s, enough for about seven legs of 0.2 s, so asking for five leaves some
  // slack.
  for (int frame = 0; frame < 90; ++frame) {
    Step();
    const float x = T(p).localPosition().x;
    // Counts only the change to 3, so frames spent resting there are not counted again.
    if (x == 3.0f && last != 3.0f) ++arrivals;
    // x falls only when the prop returns to its start. A gradual way back would pass through
    // values such as 2.5 and fail the upper bound, and a start taken as local would put it at 11.
    if (x < last) {
      // Landed on world 11 (local 1); the next leg has already taken its first step in the same frame.
      ASSERT_GE(x, 1.0f) << "frame " << frame;
      ASSERT_LT(x, 1.1f) << "frame " << frame << ": the way back is a jump";
      ++jumps;
    }
    last = x;
  }
  EXPECT_GE(arrivals, 5);
  EXPECT_GE(jumps, 5);
}

// --- start event ---

TEST_F(Prop, StartEventFiresAfterItsDelayOnEveryEnable) {
  auto* p = MakeProp([](ObjectBehaviourScript& s) {
    s.startingEvent = true;
    s.startingEventDelay = 0.5f;
  });
  int fired = 0;
  // Creation has already started the wait, but the 0.5 s delay leaves time to add the listener.
  p->startEvent.AddListener([&] { ++fired; });
  RunFor(0.45);
  EXPECT_EQ(fired, 0);
  RunFor(0.1);
  EXPECT_EQ(fired, 1);

  // Switching off and on starts a new wait from zero, even though the event has already fired
  // once.
  p->gameObject()->SetActive(false);
  p->gameObject()->SetActive(true);
  RunFor(0.3);
  p->gameObject()->SetActive(false);  // deactivating ends the wait
  p->gameObject()->SetActive(true);
  // The interrupted wait had 0.3 s behind it and would have fired by now, at 0.75 s. The count
  // still at 1 proves that it was dropped and the new wait is only 0.45 s old.
  RunFor(0.45);
  EXPECT_EQ(fired, 1);
  RunFor(0.1);
  EXPECT_EQ(fired, 2);
}

TEST_F(Prop, StartEventStaysQuietWhenNotAsked) {
  // The delay alone does not arm the event, since startingEvent is left unset.
  auto* p = MakeProp([](ObjectBehaviourScript& s) { s.startingEventDelay = 0.1f; });
  int fired = 0;
  p->startEvent.AddListener([&] { ++fired; });
  RunFor(1.0);
  EXPECT_EQ(fired, 0);
}

TEST_F(Prop, RoutineStartedElsewhereOutlivingThePropEndsQuietly) {
  // A page controller may run the prop's routines; the prop can be destroyed while they wait.
  class Runner : public Component {};
  auto* runner = GameObject::Create("runner")->AddComponent<Runner>();
  // startingEvent is left unset, so the routine handed to the runner is the only thing that could
  // fire the event.
  auto* p = MakeProp([](ObjectBehaviourScript& s) { s.startingEventDelay = 0.2f; });
  int fired = 0;
  p->startEvent.AddListener([&] { ++fired; });
  // The runner owns this routine, so destroying the prop does not stop it. The routine itself has
  // to notice, once its 0.2 s wait is over, that the prop is gone.
  runner->StartRoutine(p->StartEventMethod());
  Destroy(p->gameObject());
  RunFor(0.5);
  EXPECT_EQ(fired, 0);
}

}  // namespace
