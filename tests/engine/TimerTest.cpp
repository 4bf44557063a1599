/*
 * These tests set delayed and repeating calls on a component and record the frame number at which
 * each one fires. The harness steps 60 frames for each second of game time, so an expected frame
 * is the delay times 60.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/object/Component.h"
#include "engine/time/Time.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

class Owner : public Component {};

class Timers : public EngineTest {
 protected:
  Owner* owner = GameObject::Create("owner")->AddComponent<Owner>();
  std::vector<int64_t> frames;
  void Mark() { frames.push_back(Time::frameCount()); }
};

TEST_F(Timers, InvokeFiresOnceAfterItsDelayInGameTime) {
  owner->Invoke(0.5f, [this] { Mark(); });
  StepFrames(40);
  // 0.5 s is 30 frames; the ten further frames show that it does not fire again.
  EXPECT_EQ(frames, (std::vector<int64_t>{30}));
}

TEST_F(Timers, RepeatingKeepsAnExactCadenceAndCancels) {
  TimerHandle h = owner->InvokeRepeating(1.0f, 0.5f, [this] { Mark(); });
  StepFrames(150);
  // The first call comes after 1.0 s, at frame 60, and then one every 0.5 s, or 30 frames, without
  // drift.
  EXPECT_EQ(frames, (std::vector<int64_t>{60, 90, 120, 150}));
  owner->CancelInvoke(h);
  StepFrames(60);
  EXPECT_EQ(frames.size(), 4u);
}

TEST_F(Timers, KeepRunningWhileInactiveAndEndWithTheComponent) {
  owner->InvokeRepeating(0.1f, 0.1f, [this] { Mark(); });
  owner->gameObject()->SetActive(false);
  // Twelve frames are 0.2 s, so the timer fires at frames 6 and 12 although its object is
  // inactive.
  StepFrames(12);
  EXPECT_EQ(frames.size(), 2u);
  Destroy(owner->gameObject());
  StepFrames(30);
  EXPECT_EQ(frames.size(), 2u);
}

TEST_F(Timers, StopAtTimeScaleZero) {
  owner->Invoke(0.1f, [this] { Mark(); });
  Time::SetTimeScale(0);
  StepFrames(100);
  EXPECT_TRUE(frames.empty());
}

TEST_F(Timers, ZeroDelayWaitsForTheNextFrame) {
  // Moves the count to frame 1, so that a call made in the frame after the request shows as 2.
  StepFrames(1);
  owner->Invoke(0.0f, [this] { Mark(); });
  StepFrames(1);
  EXPECT_EQ(frames, (std::vector<int64_t>{2}));
}


TEST_F(Timers, DelaysAndPeriodsTooLongForTheClockNeverFire) {
  const float inf = std::numeric_limits<float>::infinity();
  for (const float s : {1e10f, 1e30f, inf}) {
    owner->Invoke(s, [this] { Mark(); });
    owner->InvokeRepeating(s, 1.0f, [this] { Mark(); });
  }
  // Fires once at 0.1 s; the next call is so far off that it must not wrap round to "due now".
  owner->InvokeRepeating(0.1f, 1e30f, [this] { Mark(); });
  StepFrames(30);
  EXPECT_EQ(frames, (std::vector<int64_t>{6}));
}

}  // namespace
