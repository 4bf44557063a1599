/*
 * Runs the eased move, scale and turn routines on an engine with a virtual clock and checks where
 * they land and when the code after their co_await resumes. A test starts a routine on a
 * component, steps frames, then reads the transform and the frame numbers the component recorded.
 * Arrival is noted in LateUpdate and completion inside the routine, so the two can be compared
 * frame by frame.
 */
#include <gtest/gtest.h>

#include "engine/object/Component.h"
#include "engine/time/Time.h"
#include "story/SmoothStep.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

class Mover : public Component {
 public:
  // -1 means not yet; LateUpdate relies on it to keep only the first arrival.
  int64_t arrivedFrame = -1;
  int64_t endActionFrame = -1;

  Routine Move(Vector3 s, Vector3 e, float d) {
    co_await story::SmoothStepMove(transform(), s, e, d);
    endActionFrame = Time::frameCount();
  }
  Routine Turn(float degrees, float rate) {
    co_await story::TimedTurn(transform(), degrees, rate);
    endActionFrame = Time::frameCount();
  }

 protected:
  void LateUpdate() override {
    // Exact comparison, so a position that merely comes close to the target never counts as
    // arrival.
    if (arrivedFrame < 0 && transform()->localPosition() == target) arrivedFrame = Time::frameCount();
  }

 public:
  // The far default keeps LateUpdate from recording an arrival in tests that set no target.
  Vector3 target{1e9f, 0, 0};
};

class SmoothStep : public EngineTest {
 protected:
  // The base fixture builds its harness before this initializer runs, so an engine already exists
  // when the object is created.
  Mover* mover = GameObject::Create("m")->AddComponent<Mover>();
};

TEST_F(SmoothStep, LandsExactlyOnTheEndAndTheEndActionsFollowOneFrameLater) {
  StepFrames(1);
  mover->target = {3, -2, 0};
  mover->StartRoutine(mover->Move({0, 0, 0}, {3, -2, 0}, 0.3f));
  RunFor(0.2);
  const Vector3 mid = mover->transform()->localPosition();
  EXPECT_GT(mid.x, 1.5f);  // eased: past the middle at two thirds of the time
  EXPECT_LT(mid.x, 3.0f);
  // Brings the total to about 0.5 s for a 0.3 s move, leaving frames for the end action to run.
  RunFor(0.3);
  EXPECT_EQ(mover->transform()->localPosition(), (Vector3{3, -2, 0}));
  EXPECT_EQ(mover->endActionFrame, mover->arrivedFrame + 1);
}

TEST_F(SmoothStep, ZeroDurationArrivesAtOnceEvenOnAPausedClock) {
  // With game time stopped RunFor would never return, so this test steps by frame count.
  Time::SetTimeScale(0);
  StepFrames(1);
  mover->StartRoutine(mover->Move({0, 0, 0}, {1, 1, 1}, 0));
  // No frame has been stepped since StartRoutine, so the position must be set within that call.
  EXPECT_EQ(mover->transform()->localPosition(), (Vector3{1, 1, 1}));
  StepFrames(1);
  EXPECT_GT(mover->endActionFrame, 0);
}

TEST_F(SmoothStep, ScaleFollowsTheSameCurve) {
  StepFrames(1);
  struct Scaler : Component {
    Routine Go() { co_await story::SmoothStepScale(transform(), {0.5f, 0.5f, 0.5f}, {1, 1, 1}, 0.5f); }
  };
  auto* s = GameObject::Create("s")->AddComponent<Scaler>();
  s->StartRoutine(s->Go());
  EXPECT_GT(s->transform()->localScale().x, 0.5f);
  RunFor(0.25);
  // 0.25 s is half of the duration, so the scale should be near 0.5 + 0.5 * 0.5 = 0.75; the
  // tolerance allows for frame granularity.
  EXPECT_NEAR(s->transform()->localScale().x, 0.75f, 0.03f);
  RunFor(0.3);
  EXPECT_EQ(s->transform()->localScale(), (Vector3{1, 1, 1}));
}

TEST_F(SmoothStep, TimedTurnTakesTheShorterArc) {
  StepFrames(1);
  mover->StartRoutine(mover->Turn(-358, 2));
  float largest = 0;
  for (int i = 0; i < 40; ++i) {
    Step();
    const float z = mover->transform()->localEulerAngles().z;
    // Folds the angle into its distance from zero: 358 becomes 2, while a turn the long way round
    // would show values near 180.
    largest = std::max(largest, z > 180 ? 360 - z : z);
  }
  EXPECT_LE(largest, 2.001f);  // a turn of -358 degrees shows as +2
  EXPECT_NEAR(mover->transform()->localEulerAngles().z, 2.0f, 1e-3);
  EXPECT_GT(mover->endActionFrame, 0);
}

TEST_F(SmoothStep, ADestroyedTargetEndsTheMove) {
  GameObject* other = GameObject::Create("other");
  struct Driver : Component {
    bool ended = false;
    Routine Go(Ref<Transform> t) {
      co_await story::SmoothStepMove(t, {0, 0, 0}, {5, 0, 0}, 1);
      ended = true;
    }
  };
  auto* d = GameObject::Create("d")->AddComponent<Driver>();
  // The routine runs on d, not on the object it moves, so destroying other does not take the
  // routine's owner with it.
  d->StartRoutine(d->Go(&other->transform()));
  StepFrames(3);
  DestroyImmediate(other);
  // Five frames are about 0.08 s of a 1 s move, so ended cannot be true through normal completion.
  StepFrames(2);
  EXPECT_TRUE(d->ended);
}

}  // namespace
