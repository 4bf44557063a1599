#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

std::vector<std::string> g_trace;
void Trace(const std::string& what) { g_trace.push_back(what + "@" + std::to_string(Time::frameCount())); }

class Recorder : public Component {
 public:
  bool startWaits = false;

 protected:
  void Awake() override { Trace("Awake"); }
  void OnEnable() override { Trace("OnEnable"); }
  void Start() override {
    Trace("Start");
    if (startWaits) {
      StartRoutine(WaitNext());
      StartRoutine(WaitEnd());
      Tweens::DelayedCall(*gameObject(), 0.0f, [] { Trace("Tween"); });
    }
  }
  void Update() override { Trace("Update"); }
  void LateUpdate() override { Trace("LateUpdate"); }

 private:
  Routine WaitNext() {
    co_await NextFrame{};
    Trace("NextFrame");
  }
  Routine WaitEnd() {
    co_await EndOfFrame{};
    Trace("EndOfFrame");
  }
};

class FrameOrder : public EngineTest {
 protected:
  void SetUp() override { g_trace.clear(); }
};

TEST_F(FrameOrder, HooksRunInTheDocumentedOrder) {
  GameObject::Create("a")->AddComponent<Recorder>([](Recorder& r) { r.startWaits = true; });
  StepFrames(2);
  const std::vector<std::string> expected = {
      "Awake@0",       "OnEnable@0",    "Start@1",  "Update@1",     "Tween@1", "LateUpdate@1",
      "EndOfFrame@1",  "Update@2",      "NextFrame@2", "LateUpdate@2"};
  EXPECT_EQ(g_trace, expected);
}

TEST_F(FrameOrder, ComponentAddedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
  class Spawner : public Component {
   protected:
    void Update() override {
      if (!spawned_) GameObject::Create("child")->AddComponent<Recorder>();
      spawned_ = true;
    }

   private:
    bool spawned_ = false;
  };
  StepFrames(1);
  GameObject::Create("spawner")->AddComponent<Spawner>();
  StepFrames(2);
  const std::vector<std::string> expected = {"Awake@2", "OnEnable@2", "Start@3", "Update@3", "LateUpdate@3"};
  EXPECT_EQ(g_trace, expected);
}

TEST_F(FrameOrder, SecondsFollowTimeScaleAndStopAtZero) {
  class Waiter : public Component {
   public:
    int64_t resumedAt = -1;

   protected:
    void Start() override { StartRoutine(Wait()); }

   private:
    Routine Wait() {
      co_await Seconds{1.0};
      resumedAt = Time::frameCount();
    }
  };
  auto* w = GameObject::Create("w")->AddComponent<Waiter>();
  Time::SetTimeScale(0.5f);
  // Starts waiting in frame 1 at game time 1/120 s; due in the first frame at or past 1 + 1/120 s.
  StepFrames(120);
  EXPECT_EQ(w->resumedAt, -1);
  StepFrames(1);
  EXPECT_EQ(w->resumedAt, 121);
  auto* w2 = GameObject::Create("w2")->AddComponent<Waiter>();
  Time::SetTimeScale(0.0f);
  StepFrames(600);
  EXPECT_EQ(w2->resumedAt, -1);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
  Time::SetTimeScale(1.0f);
  const int64_t restart = Time::frameCount();
  StepFrames(60);
  EXPECT_EQ(w2->resumedAt, restart + 60);
}

}  // namespace
