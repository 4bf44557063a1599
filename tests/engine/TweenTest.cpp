/*
 * These tests start tweens on objects and step game time to check the values reached, the
 * completion calls and the way tweens end. Each Tweens call returns something that can be
 * configured further in a chain, with an ease, loops, a delay or a completion callback. Most
 * checks run for a chosen time and then read the transform or alpha. The loop, delay and chaining
 * cases depend on where that time falls within the tween.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

class Tweening : public EngineTest {
 protected:
  GameObject* go = GameObject::Create("target");
};

TEST_F(Tweening, EndsExactlyOnTargetAndCompletesOnceAtItsDuration) {
  struct Case {
    double frameSeconds;
  };
  // The frame lengths do not all divide 0.3 s evenly. At 0.045 s the end falls between frame 6
  // (0.27) and frame 7 (0.315), so the last step overshoots and the value must still be exactly
  // the target.
  for (Case c : {Case{1.0 / 60}, Case{1.0 / 7}, Case{0.045}}) {
    testing_support::HarnessOptions o;
    o.frameSeconds = c.frameSeconds;
    Restart(o);
    GameObject* t = GameObject::Create("t");
    int completions = 0;
    double completedAt = -1;
    Tweens::Scale(*t, {1.2f, 1.2f, 1.2f}, 0.3f).SetEase(Ease::InOutQuad).OnComplete([&] {
      ++completions;
      completedAt = Time::time();
    });
    Tweens::Move(*t, {3, -1, 0}, 0.3f, Space::Local);
    RunFor(1.0);
    EXPECT_EQ(t->transform().localScale(), (Vector3{1.2f, 1.2f, 1.2f}));
    EXPECT_EQ(t->transform().localPosition(), (Vector3{3, -1, 0}));
    EXPECT_EQ(completions, 1);
    // The end may come at most one frame late and never early; 1e-9 allows for rounding in the
    // summed time.
    EXPECT_GE(completedAt, 0.3 - 1e-9);
    EXPECT_LT(completedAt, 0.3 + c.frameSeconds);
  }
}

TEST_F(Tweening, EasesFollowTheirCurves) {
  EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, 0.25f), 0.25f);
  // Out-quad is 1 - (1 - t)^2, giving 0.75 at 0.5. In-out-quad is 2t^2 in the first half, so 0.125
  // at 0.25, and mirrored in the second half, so 0.875 at 0.75.
  EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::InOutQuad, 0.25f), 0.125f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::InOutQuad, 0.75f), 0.875f);
  for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad}) {
    EXPECT_EQ(Evaluate(e, 0), 0);
    EXPECT_EQ(Evaluate(e, 1), 1);
  }
  // The default ease is out-quad: halfway in time is three quarters of the way.
  Tweens::MoveAxis(*go, Axis::X, 4, 1.0f);
  RunFor(0.5);
  EXPECT_NEAR(go->transform().position().x, 3.0f, 1e-4);
}

TEST_F(Tweening, PingPongForeverGoesOutAndBack) {
  // A loop count of -1 repeats without end, and each leg takes 0.5 s. The scale is 2 at 0.5 s,
  // half way back at 1.5 after 0.75 s, and 1 again at 1.0 s.
  Tweens::Scale(*go, {2, 2, 2}, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::PingPong);
  RunFor(0.5);
  EXPECT_NEAR(go->transform().localScale().x, 2.0f, 1e-4);
  RunFor(0.25);
  EXPECT_NEAR(go->transform().localScale().x, 1.5f, 1e-4);
  RunFor(0.25);
  EXPECT_NEAR(go->transform().localScale().x, 1.0f, 1e-4);
  RunFor(10.0);
  EXPECT_TRUE(Tweens::IsTweening(*go));
}

TEST_F(Tweening, CountedLoopsEndOnTheRightValue) {
  int done = 0;
  Tweens::MoveAxis(*go, Axis::Y, 1, 0.2f).SetLoops(3).OnComplete([&] { ++done; });
  // Three loops of 0.2 s last 0.6 s, so the tween is in its last loop at 0.5 s and has ended by
  // 0.7 s. Completion is called once for the whole run, not once a loop.
  RunFor(0.5);
  EXPECT_EQ(done, 0);
  RunFor(0.2);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(go->transform().position().y, 1.0f);

  GameObject* b = GameObject::Create("b");
  Tweens::MoveAxis(*b, Axis::Y, 1, 0.2f).SetLoops(2, LoopType::PingPong).OnComplete([&] { ++done; });
  RunFor(1.0);
  EXPECT_EQ(done, 2);
  // Two ping-pong loops are one trip out and one back, so the end value is the start and not the
  // target.
  EXPECT_EQ(b->transform().position().y, 0.0f);
}

TEST_F(Tweening, FadesImageAndCanvasAlphaAfterDelay) {
  auto* image = go->AddComponent<Image>([](Image& i) { i.SetAlpha(1); });
  auto* group = go->AddComponent<CanvasGroup>();
  Tweens::Fade(*image, 0.4f, 0.3f);
  // The delay holds the group at its old alpha until 0.5 s; the fade then ends at 0.7 s, when the
  // second check is made.
  Tweens::Fade(*group, 0.0f, 0.2f).SetDelay(0.5f);
  RunFor(0.5);
  EXPECT_FLOAT_EQ(image->alpha(), 0.4f);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  RunFor(0.2);
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
}

TEST_F(Tweening, KillAndDestroyStopWithoutCompleting) {
  int done = 0;
  Tweens::Scale(*go, {0, 0, 0}, 0.5f).OnComplete([&] { ++done; });
  GameObject* other = GameObject::Create("other");
  Tweens::Scale(*other, {0, 0, 0}, 0.5f).OnComplete([&] { ++done; });
  // Five frames are about 0.08 s of the 0.5 s, so both tweens are well under way when they are
  // stopped.
  StepFrames(5);
  Tweens::Kill(*go);
  DestroyImmediate(other);
  RunFor(1.0);
  EXPECT_EQ(done, 0);
  // Kill leaves the scale where it was and does not jump to the target of zero.
  EXPECT_GT(go->transform().localScale().x, 0.0f);
}

TEST_F(Tweening, CompletionCanChainTheNextTween) {
  // Pop-in: to 1.2 over 0.3 s, then to 1 over 0.1 s.
  go->transform().SetLocalScale({0, 0, 0});
  bool settled = false;
  Tweens::Scale(*go, {1.2f, 1.2f, 1.2f}, 0.3f).OnComplete([&] {
    // Starting a tween from inside a completion callback must work on the same object whose tween
    // has just ended. The settled flag is captured by reference, which holds because both tweens
    // run within this test.
    Tweens::Scale(*go, {1, 1, 1}, 0.1f).OnComplete([&] { settled = true; });
  });
  RunFor(0.3);
  EXPECT_FLOAT_EQ(go->transform().localScale().x, 1.2f);
  RunFor(0.1);
  EXPECT_TRUE(settled);
  EXPECT_FLOAT_EQ(go->transform().localScale().x, 1.0f);
}

TEST_F(Tweening, DelayedCallRunsOnceAfterItsTime) {
  int calls = 0;
  Tweens::DelayedCall(*go, 0.25f, [&] { ++calls; });
  // Checked at 0.2 s and at 0.3 s, on either side of the 0.25 s delay; the last second shows that
  // the call does not repeat.
  RunFor(0.2);
  EXPECT_EQ(calls, 0);
  RunFor(0.1);
  EXPECT_EQ(calls, 1);
  RunFor(1);
  EXPECT_EQ(calls, 1);
}


TEST_F(Tweening, LongTweensAndManyLoopsDoNotEndEarly) {
  const float inf = std::numeric_limits<float>::infinity();
  // Each entry reaches a huge time by another route: many loops, a long duration, an infinite one
  // and a long delay. All four must still be active after five frames.
  std::vector<TweenHandle> handles = {
      Tweens::Scale(*go, {2, 2, 2}, 1e6f).SetLoops(100000),  // 1e11 s in all: still running
      Tweens::Move(*go, {1, 0, 0}, 1e12f),
      Tweens::MoveAxis(*go, Axis::Y, 1, inf),
      Tweens::DelayedCall(*go, 1.0f, [] {}).SetDelay(1e30f),
  };
  StepFrames(5);
  for (size_t i = 0; i < handles.size(); ++i) EXPECT_TRUE(handles[i].IsActive()) << "tween " << i;
}

}  // namespace
