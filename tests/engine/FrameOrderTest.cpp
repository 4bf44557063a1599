/*
 * Pins down what happens in which frame. Components write their hooks, waits and tweens into one
 * shared trace, each entry with the frame number, and the tests compare the whole trace with the
 * expected order. Further tests check that timed waits follow scaled time, and that an exception
 * from a callback is logged without stopping the rest of the frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/object/Component.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "tests/support/Counting.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

// Shared by all components of a test and emptied in the fixture's SetUp, so entries do not carry
// over between tests.
std::vector<std::string> g_trace;
void Trace(const std::string& what) { g_trace.push_back(what + "@" + std::to_string(Time::frameCount())); }

class Recorder : public Component {
 public:
  // Read once in Start, so it has to be set before the first frame, as the setup function given to
  // AddComponent does.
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
  // Started in frame 1, it resumes in frame 2 after that frame's Update and before LateUpdate.
  Routine WaitNext() {
    co_await NextFrame{};
    Trace("NextFrame");
  }
  // Resumes in the same frame it started in, after LateUpdate.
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
  // Awake and OnEnable run inside AddComponent, before any frame, hence @0. Start waits for frame
  // 1 and comes just before the first Update. The tween with no delay completes in that same
  // frame, between Update and LateUpdate.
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
  // One frame passes first, so the spawner's first Update falls in frame 2. The child wakes there
  // at once but starts only in frame 3.
  StepFrames(1);
  GameObject::Create("spawner")->AddComponent<Spawner>();
  StepFrames(2);
  const std::vector<std::string> expected = {"Awake@2", "OnEnable@2", "Start@3", "Update@3", "LateUpdate@3"};
  EXPECT_EQ(g_trace, expected);
}

TEST_F(FrameOrder, SecondsFollowTimeScaleAndStopAtZero) {
  class Waiter : public Component {
   public:
    // Stays -1 until the wait is over, which tells "still waiting" from any real frame number.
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
  // A frame of 1/60 s at scale 0.5 adds 1/120 s of game time. The wait began at 1/120, so it ends
  // at 121/120, in frame 121.
  EXPECT_EQ(w->resumedAt, 121);
  auto* w2 = GameObject::Create("w2")->AddComponent<Waiter>();
  Time::SetTimeScale(0.0f);
  // The second waiter starts during these frames, but game time stands still, so its full second
  // is still ahead.
  StepFrames(600);
  EXPECT_EQ(w2->resumedAt, -1);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
  Time::SetTimeScale(1.0f);
  const int64_t restart = Time::frameCount();
  StepFrames(60);
  // At scale 1 the second takes 60 frames of 1/60 s, counted from when time runs again.
  EXPECT_EQ(w2->resumedAt, restart + 60);
}

}  // namespace

namespace {

// Placed as a local in a coroutine, it shows through its live count whether the coroutine's frame
// has been destroyed.
struct LiveGuard : testing_support::LiveCount<LiveGuard> {};

// App code the engine calls back outside the lifecycle hooks: each may throw; the frame must go on.
TEST(ThrowingCallbacks, AreLoggedAndTheRestOfTheFrameStillRuns) {
  struct Case {
    const char* what;
    std::function<void(Component&)> arrange;
    const char* logged;
  };
  struct Holder : Component {
    bool laterRan = false;
    // The condition is taken by value, so it lives in the coroutine's frame while the routine is
    // suspended.
    Routine Waits(std::function<bool()> condition) {
      LiveGuard g;
      co_await Until(std::move(condition));
      laterRan = true;  // never: the condition could not be read
    }
  };
  auto boom = [] { throw std::runtime_error("boom"); };
  const std::vector<Case> cases = {
      {"timer", [&](Component& c) { c.Invoke(0, boom); }, "a timer: boom"},
      {"tween completion",
       [&](Component& c) { Tweens::DelayedCall(*c.gameObject(), 0, boom); }, "a tween's completion: boom"},
      {"posted work", [&](Component&) { MainThread::Post(boom); }, "work posted to the main thread: boom"},
      {"until condition",
       [&](Component& c) {
         auto& h = static_cast<Holder&>(c);
         bool first = true;
         h.StartRoutine(h.Waits([first]() mutable {
           if (first) {  // read at once without throwing, then throws when the frame checks it
             first = false;
             return false;
           }
           throw std::runtime_error("boom");
         }));
       },
       "a routine's Until condition: boom"},
  };
  for (const auto& c : cases) {
    // A new engine for each case, so the timers and routines of one case cannot reach the next.
    testing_support::EngineHarness h;
    auto* holder = GameObject::Create("h")->AddComponent<Holder>();
    int afterwards = 0;
    // An unrelated repeating timer stands for the rest of the frame's work: it has to keep firing
    // after the throw.
    holder->InvokeRepeating(0.01f, 0.01f, [&] { ++afterwards; });
    c.arrange(*holder);
    LogCapture log;
    h.StepFrames(3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << c.what;
    EXPECT_GE(afterwards, 2) << c.what;
    EXPECT_FALSE(holder->laterRan) << c.what;
    // A routine whose condition throws is ended and its frame destroyed, not left waiting.
    EXPECT_EQ(LiveGuard::live, 0) << c.what;
  }
}

}  // namespace
