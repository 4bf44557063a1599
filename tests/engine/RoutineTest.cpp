/*
 * Checks when routines start, resume and end, and that their coroutine frames are freed whichever
 * way they end. The tests start coroutines of a component, step whole frames, and then read two
 * kinds of evidence: counters and flags on the component tell how far a body got, and Guard::live
 * tells how many guarded frames still exist. That count is shared by all routines of a test, so it
 * is set to zero before each one. Where the component itself is destroyed, only the count or a Ref
 * is checked afterwards, not its fields.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Log.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "tests/support/Counting.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

// Counts live guards, so a test can prove a routine's frame was destroyed.
struct Guard : testing_support::LiveCount<Guard> {};

class Host : public Component {
 public:
  int steps = 0;
  bool finished = false;

  // The count goes up before each wait, so it is 1 as soon as the routine starts and grows by one
  // with each resumption.
  Routine Forever() {
    Guard g;
    while (true) {
      ++steps;
      co_await NextFrame{};
    }
  }
  // A call with depth n builds a chain of n + 1 guarded frames, of which only the innermost waits
  // on the scheduler; the others wait for their child.
  Routine Child(int depth) {
    Guard g;
    if (depth > 0) co_await Child(depth - 1);
    else co_await NextFrame{};
  }
  Routine Parent(int depth) {
    co_await Child(depth);
    finished = true;
  }
  Routine ManyInstantChildren(int count) {
    for (int i = 0; i < count; ++i) co_await Instant();
    finished = true;
  }
  Routine Instant() { co_return; }
  // The closure copies the pointer, not the value, so the caller's flag must outlive the wait.
  Routine WaitUntil(bool* flag) {
    co_await Until([flag] { return *flag; });
    finished = true;
  }
  Routine StopsItself() {
    Guard g;
    StopAllRoutines();
    ++steps;  // runs on to its next wait, as a routine's own code does
    co_await NextFrame{};
    ++steps;  // never
  }
  Routine DestroysItsOwner() {
    Guard g;
    DestroyImmediate(gameObject());
    ++steps;  // the component's memory is still there until the frame ends
    co_await NextFrame{};
    ++steps;  // never
  }
  // The wait comes first so that the exception is thrown when the scheduler resumes the routine,
  // not inside StartRoutine.
  Routine Throws() {
    co_await NextFrame{};
    throw std::runtime_error("boom");
  }
};

class Routines : public EngineTest {
 protected:
  void SetUp() override { Guard::live = 0; }
  // This initializer runs after the EngineTest base is constructed and before SetUp.
  Host* host = GameObject::Create("host")->AddComponent<Host>();
};

TEST_F(Routines, RunAtOnceToFirstWaitThenOncePerFrame) {
  host->StartRoutine(host->Forever());
  EXPECT_EQ(host->steps, 1);
  StepFrames(3);
  EXPECT_EQ(host->steps, 4);
}

TEST_F(Routines, DestroyingTheOwnerDestroysTheFrameAndNothingResumes) {
  host->StartRoutine(host->Forever());
  EXPECT_EQ(Guard::live, 1);
  DestroyImmediate(host->gameObject());
  EXPECT_EQ(Guard::live, 0);
  StepFrames(3);  // would crash under the sanitizer if anything resumed
}

TEST_F(Routines, DeactivatingTheOwnerStopsAndReenablingDoesNotRestart) {
  host->StartRoutine(host->Forever());
  StepFrames(1);
  host->gameObject()->SetActive(false);
  EXPECT_EQ(Guard::live, 0);
  host->gameObject()->SetActive(true);
  StepFrames(3);
  // One step at the start and one from the single frame before deactivation; the three frames
  // after reactivation add none.
  EXPECT_EQ(host->steps, 2);
  EXPECT_EQ(Guard::live, 0);
}

TEST_F(Routines, DisablingOnlyTheComponentKeepsThemRunning) {
  host->StartRoutine(host->Forever());
  host->SetEnabled(false);
  StepFrames(2);
  EXPECT_EQ(host->steps, 3);
}

TEST_F(Routines, StopRoutineEndsOnlyThatOne) {
  Host* other = GameObject::Create("other")->AddComponent<Host>();
  RoutineHandle a = host->StartRoutine(host->Forever());
  host->StartRoutine(host->Forever());
  other->StartRoutine(other->Forever());
  host->StopRoutine(a);
  // Three routines were started and one stopped. The one on the other object must also survive
  // StopAllRoutines below, which leaves 1.
  EXPECT_EQ(Guard::live, 2);
  StepFrames(1);
  EXPECT_EQ(host->steps, 3);  // 2 at start, then only one resumed
  host->StopAllRoutines();
  EXPECT_EQ(Guard::live, 1);
}

TEST_F(Routines, AwaitingNestedChildrenResumesTheParentWhenTheyEnd) {
  host->StartRoutine(host->Parent(50));
  // Depths 50 down to 0 make 51 guards; Parent holds none. The single frame below must then unwind
  // the whole chain.
  EXPECT_EQ(Guard::live, 51);
  StepFrames(1);
  EXPECT_TRUE(host->finished);
  EXPECT_EQ(Guard::live, 0);
}

TEST_F(Routines, StoppingWhileInsideChildrenDestroysEveryFrame) {
  host->StartRoutine(host->Parent(10));
  host->gameObject()->SetActive(false);
  EXPECT_EQ(Guard::live, 0);
  StepFrames(2);
  EXPECT_FALSE(host->finished);
}

// Each child ends without suspending, so everything finishes inside StartRoutine with no frame
// stepped. If each return to the parent nested another call, 100000 of them could exhaust the
// stack.
TEST_F(Routines, ManyChildrenThatEndWithoutWaitingDoNotGrowTheStack) {
  host->StartRoutine(host->ManyInstantChildren(100000));
  EXPECT_TRUE(host->finished);
}

TEST_F(Routines, UntilGoesOnAtOnceWhenTrueElseChecksEachFrame) {
  bool flag = true;
  host->StartRoutine(host->WaitUntil(&flag));
  EXPECT_TRUE(host->finished);

  host->finished = false;
  flag = false;
  host->StartRoutine(host->WaitUntil(&flag));
  StepFrames(3);
  EXPECT_FALSE(host->finished);
  flag = true;
  StepFrames(1);
  EXPECT_TRUE(host->finished);
}

TEST_F(Routines, ARoutineStoppingItselfRunsToItsNextWaitAndEnds) {
  host->StartRoutine(host->StopsItself());
  EXPECT_EQ(host->steps, 1);
  EXPECT_EQ(Guard::live, 0);
  StepFrames(2);
  EXPECT_EQ(host->steps, 1);
}

TEST_F(Routines, ARoutineDestroyingItsOwnObjectEndsAtItsNextWait) {
  Ref<Host> ref(host);
  host->StartRoutine(host->DestroysItsOwner());
  EXPECT_FALSE(ref);
  EXPECT_EQ(Guard::live, 0);
  StepFrames(2);
}

TEST_F(Routines, RealSecondsIgnoreTimeScale) {
  class RealWaiter : public Component {
   public:
    int64_t resumedAt = -1;
    Routine Wait() {
      co_await RealSeconds{0.5};
      resumedAt = Time::frameCount();
    }
  };
  auto* w = GameObject::Create("w")->AddComponent<RealWaiter>();
  // At scale 0 game time stands still, so only real time can end the wait: 0.5 s in 30 frames of
  // 1/60 s.
  Time::SetTimeScale(0.0f);
  w->StartRoutine(w->Wait());
  StepFrames(30);
  EXPECT_EQ(w->resumedAt, 30);
}

TEST_F(Routines, AnExceptionEndsTheRoutineWithALogLine) {
  LogCapture log;
  host->StartRoutine(host->Throws());
  StepFrames(2);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
}

TEST_F(Routines, CannotStartOnAnInactiveObject) {
  LogCapture log;
  host->gameObject()->SetActive(false);
  EXPECT_FALSE(host->StartRoutine(host->Forever()));
  EXPECT_EQ(Guard::live, 0);
  EXPECT_TRUE(log.Contains("inactive"));
}


TEST_F(Routines, WaitsTooLongForTheClockNeverEndEarly) {
  // Far beyond any run: such a wait must simply never end, not wrap round and end at once.
  class LongWaiter : public Component {
   public:
    int resumes = 0;
    Routine Game(float s) {
      co_await Seconds{s};
      ++resumes;
    }
    Routine Real(double s) {
      co_await RealSeconds{s};
      ++resumes;
    }
  };
  auto* w = GameObject::Create("w")->AddComponent<LongWaiter>();
  // 1e10 s would be 1e19 ns, more than the 9.2e18 an int64 holds; 1e30 still fits a float, and
  // infinity stays infinite through the cast. All six waits share one counter, so a single early
  // end fails the test.
  for (const double s : {1e10, 1e30, static_cast<double>(std::numeric_limits<float>::infinity())}) {
    w->StartRoutine(w->Game(static_cast<float>(s)));
    w->StartRoutine(w->Real(s));
  }
  StepFrames(5);
  EXPECT_EQ(w->resumes, 0);
}

}  // namespace
