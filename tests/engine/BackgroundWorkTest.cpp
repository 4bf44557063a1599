/*
 * Checks when work done on another thread reports back to the main thread, in what order, and when
 * its result is dropped. The BackgroundWork tests go through the whole engine on a virtual clock,
 * where a frame waits for the jobs begun before it; the Jobs tests call BackgroundJobs directly
 * and pass the frame numbers by hand. Host starts jobs with a callback or from a routine that
 * awaits them, and records what arrived and in which frame. Work held on a latch must be released
 * before the engine waits for it, or from another thread, or that wait would never end.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/BackgroundJobs.h"
#include "engine/core/BackgroundWork.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/object/Component.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "tests/support/Counting.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using namespace std::chrono_literals;
using testing_support::EngineHarness;
using testing_support::EngineTest;

namespace {

// Counts live copies, so a test can tell where and whether a job's closure was freed.
struct Token : testing_support::LiveCount<Token, std::atomic<int>> {
  // Atomic because a destructor may run on a worker thread. The plain thread id below is written
  // in SetUp, before any job starts, and only read afterwards.
  static inline std::atomic<bool> freedOffMain{false};
  static inline std::thread::id mainThread;
  Token() = default;
  // Declaring the copy constructor leaves Token without a move constructor, so moving a closure
  // copies its Token and the old one must still be destroyed and counted.
  Token(const Token&) = default;
  ~Token() {
    if (std::this_thread::get_id() != mainThread) freedOffMain = true;
  }
};

class Host : public Component {
 public:
  std::vector<int64_t> frames;  // frame of each completion
  std::vector<int> results;
  bool caught = false;
  // Zero means that no result arrived, since the awaited jobs return 42 or 1.
  int awaited = 0;
  int64_t resumedFrame = 0;

  void Begin(int value, std::chrono::milliseconds cost) {
    RunInBackground(
        *this,
        [value, cost] {
          std::this_thread::sleep_for(cost);
          return value;
        },
        [this](int r) {
          results.push_back(r);
          frames.push_back(Time::frameCount());
        });
  }

  Routine AwaitAfter(float pauseSeconds, std::chrono::milliseconds cost) {
    // The job starts here, before the pause, so a long enough pause lets the result come in before
    // it is awaited.
    auto job = Background([cost] {
      std::this_thread::sleep_for(cost);
      return 42;
    });
    if (pauseSeconds > 0) co_await Seconds{pauseSeconds};
    awaited = co_await job;
    resumedFrame = Time::frameCount();
  }
  Routine AwaitThrowing() {
    auto job = Background([]() -> int { throw std::runtime_error("cannot read"); });
    try {
      co_await job;
    } catch (const std::runtime_error&) {
      caught = true;
    }
  }
  Routine AwaitForever(std::shared_ptr<std::latch> release) {
    // The closure shares ownership of the latch, so the work can go on waiting on it after the
    // routine has ended.
    auto job = Background([release, t = Token()] {
      release->wait();
      return 1;
    });
    awaited = co_await job;
  }
};

class BackgroundWork : public EngineTest {
 protected:
  void SetUp() override {
    // These are static and would otherwise carry over from the test before.
    Token::live = 0;
    Token::freedOffMain = false;
    Token::mainThread = std::this_thread::get_id();
    StepFrames(1);
  }
  // Created while the fixture is being constructed, so it relies on the EngineTest base having the
  // engine ready by then.
  Host* host = GameObject::Create("host")->AddComponent<Host>();
};

// With the virtual clock a job lands in the frame after it began, however long its work takes, and once.
struct LockstepCase {
  const char* name;
  std::chrono::milliseconds cost;
};
class BackgroundLockstep : public BackgroundWork, public testing::WithParamInterface<LockstepCase> {};

TEST_P(BackgroundLockstep, CompletesOnceInTheNextFrame) {
  const int64_t started = Time::frameCount();
  host->Begin(7, GetParam().cost);
  EXPECT_TRUE(host->results.empty());  // never inside the call
  // Five frames rather than one, so a second completion would show up. The 60 ms job outlasts a
  // frame of about 17 ms and must still land in frame started + 1, because that frame waits for
  // it.
  StepFrames(5);
  EXPECT_EQ(host->results, (std::vector<int>{7}));
  EXPECT_EQ(host->frames, (std::vector<int64_t>{started + 1}));
  EXPECT_EQ(harness().engine().jobs().pendingCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Costs, BackgroundLockstep,
                         testing::Values(LockstepCase{"Instant", 0ms}, LockstepCase{"SlowerThanAFrame", 60ms}),
                         [](const auto& p) { return std::string(p.param.name); });

// Step 4: after the work posted to the main thread, before Start and Update of that frame.
class Recorder : public Component {
 public:
  std::vector<std::string>* log = nullptr;

 protected:
  void Start() override { log->push_back("start"); }
  void Update() override {
    // The cap leaves room for the three entries before it and a single update.
    if (log->size() < 4) log->push_back("update");
  }
};

TEST_F(BackgroundWork, CompletionsRunAfterPostedWorkAndBeforeStartAndUpdate) {
  std::vector<std::string> log;
  // The job is started before the work is posted, so the expected order comes from the frame's
  // steps and not from the order of these calls.
  RunInBackground(*host, [] {}, [&] { log.push_back("completion"); });
  MainThread::Post([&] { log.push_back("posted"); });
  GameObject::Create("recorder")->AddComponent<Recorder>()->log = &log;
  StepFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"posted", "completion", "start", "update"}));
}

TEST_F(BackgroundWork, CompletionsFollowTheStartOrderNotTheFinishOrder) {
  // The first job is the slowest, so a delivery by finish time would not put its result in front.
  host->Begin(1, 80ms);
  host->Begin(2, 0ms);
  host->Begin(3, 20ms);
  StepFrames(2);
  EXPECT_EQ(host->results, (std::vector<int>{1, 2, 3}));
}

TEST_F(BackgroundWork, AGoneOwnerGetsNoCompletion) {
  int calls = 0;
  RunInBackground(*host, [] { std::this_thread::sleep_for(10ms); }, [&] { ++calls; });
  // The owner goes while the job is pending. The job still has to be collected, or pendingCount
  // would stay above zero.
  DestroyImmediate(host->gameObject());
  StepFrames(3);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(harness().engine().jobs().pendingCount(), 0u);  // delivered to nobody, freed
}

TEST_F(BackgroundWork, ACancelledJobGetsNoCompletion) {
  int calls = 0;
  const JobHandle h = RunInBackground(*host, [] { return 1; }, [&](int) { ++calls; });
  // The work may or may not have run by now; the cancel holds back the completion in both cases.
  CancelBackground(h);
  StepFrames(3);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(harness().engine().jobs().pendingCount(), 0u);
}

TEST_F(BackgroundWork, ACompletionMayStartAnotherJobWhichLandsAFrameLater) {
  std::vector<int64_t> frames;
  RunInBackground(*host, [] {}, [&] {
    frames.push_back(Time::frameCount());
    // Started in the middle of a delivery, this job must not join that same pass: the frames are
    // started + 1 and started + 2.
    RunInBackground(*host, [] {}, [&] { frames.push_back(Time::frameCount()); });
  });
  const int64_t started = Time::frameCount();
  StepFrames(4);
  EXPECT_EQ(frames, (std::vector<int64_t>{started + 1, started + 2}));
}

TEST_F(BackgroundWork, WorkThatThrowsIsLoggedAndHasNoCompletion) {
  LogCapture log;
  int calls = 0;
  RunInBackground(*host, []() -> int { throw std::runtime_error("disk on fire"); }, [&](int) { ++calls; });
  StepFrames(2);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "disk on fire"));
}

TEST_F(BackgroundWork, ClosuresAndResultsAreFreedOnTheMainThread) {
  // Tokens sit in the work's closure, in the completion's closure and in the result. Even a
  // short-lived copy destroyed on the worker would set freedOffMain, so the result has to be built
  // in place and handed over without one.
  RunInBackground(*host, [t = Token()] { return Token(); }, [t = Token()](Token) {});
  StepFrames(2);
  EXPECT_EQ(Token::live, 0);
  EXPECT_FALSE(Token::freedOffMain);
}

TEST_F(BackgroundWork, AnAwaitedResultResumesTheRoutineInTheNextFrame) {
  const int64_t started = Time::frameCount();
  host->StartRoutine(host->AwaitAfter(0, 30ms));
  StepFrames(3);
  EXPECT_EQ(host->awaited, 42);
  EXPECT_EQ(host->resumedFrame, started + 1);
}

TEST_F(BackgroundWork, AResultInBeforeItIsAwaitedIsTakenWithoutAnotherWait) {
  const int64_t started = Time::frameCount();
  // The result is in after one frame and is kept while the routine pauses. 0.1 s at 60 frames a
  // second is 6 frames, and the await adds none.
  host->StartRoutine(host->AwaitAfter(0.1f, 0ms));
  RunFor(0.2);
  EXPECT_EQ(host->awaited, 42);
  EXPECT_EQ(host->resumedFrame, started + 6);  // the 0.1 s wait alone, at 60 frames a second
}

TEST_F(BackgroundWork, AnAwaitedExceptionReachesTheRoutine) {
  // An awaited job rethrows its exception at the co_await, whereas one with a callback has it
  // logged.
  host->StartRoutine(host->AwaitThrowing());
  StepFrames(2);
  EXPECT_TRUE(host->caught);
}

TEST_F(BackgroundWork, EndingTheAwaitingRoutineDropsItsJob) {
  auto release = std::make_shared<std::latch>(1);
  host->StartRoutine(host->AwaitForever(release));
  // The work is still blocked on the latch at this point, so the routine surely ends before a
  // result exists.
  host->gameObject()->SetActive(false);  // ends the routine while its work runs
  release->count_down();
  StepFrames(3);
  EXPECT_EQ(host->awaited, 0);
  EXPECT_EQ(harness().engine().jobs().pendingCount(), 0u);
  EXPECT_EQ(Token::live, 0);
  EXPECT_FALSE(Token::freedOffMain);
}

// Shutting the engine down with work running waits for that work (no hang), then runs no completion.
TEST_F(BackgroundWork, ShutdownWithAJobInFlightRunsNoCompletion) {
  std::atomic<bool> workRan{false};
  std::latch begun(1);
  int calls = 0;
  RunInBackground(
      *host,
      [&] {
        begun.count_down();
        std::this_thread::sleep_for(30ms);
        workRan = true;
      },
      [&] { ++calls; });
  // Without this wait, Shutdown could find the job still queued and drop it, and workRan would
  // stay false.
  begun.wait();
  harness().Shutdown();
  EXPECT_TRUE(workRan);  // finished before the engine went away
  EXPECT_EQ(calls, 0);
}

TEST_F(BackgroundWork, ShutdownWithAnAwaitingRoutineEndsIt) {
  auto release = std::make_shared<std::latch>(1);
  host->StartRoutine(host->AwaitForever(release));
  // Shutdown blocks this thread while the work runs, so the latch has to be opened from another
  // one.
  std::thread opener([release] {
    std::this_thread::sleep_for(20ms);
    release->count_down();
  });
  harness().Shutdown();
  opener.join();
  EXPECT_EQ(Token::live, 0);
  EXPECT_FALSE(Token::freedOffMain);
}

class StartsWorkWhenDestroyed : public Component {
 public:
  bool* called = nullptr;
  JobHandle handle{1};

 protected:
  void OnDestroy() override {
    // The completion copies the pointer instead of capturing this, because the component is being
    // destroyed.
    handle = RunInBackground(*this, [] {}, [c = called] { *c = true; });
  }
};

TEST_F(BackgroundWork, WorkStartedDuringShutdownIsDropped) {
  bool called = false;
  auto* late = GameObject::Create("late")->AddComponent<StartsWorkWhenDestroyed>();
  late->called = &called;
  harness().Shutdown();
  EXPECT_FALSE(called);
}

// The job system on its own, as the real clock drives it: delivered in the first frame that finds the work
// done, never in the frame it began in.
class Jobs : public testing::Test {
 protected:
  // A default id: these jobs belong to no object and are delivered all the same.
  ObjectId none;
};

TEST_F(Jobs, RealClockDeliversWhenDoneAndNeverInTheStartFrame) {
  // With false, Deliver returns without waiting for unfinished work; the lockstep test below
  // passes true. The second argument gives a single worker.
  BackgroundJobs jobs(false, 1);
  std::latch release(1);
  int calls = 0;
  jobs.Start(none, 10, [&] { release.wait(); }, [&] { ++calls; });
  jobs.Deliver(11);  // not done: nothing waits for it
  EXPECT_EQ(calls, 0);
  release.count_down();
  // The moment the worker finishes is unknown, so the loop keeps trying. Each round offers the
  // start frame first, which must deliver nothing even if the work is done by then.
  while (jobs.pendingCount() > 0 && calls == 0) {
    jobs.Deliver(10);  // its own frame: never
    EXPECT_EQ(calls, 0);
    jobs.Deliver(12);
  }
  EXPECT_EQ(calls, 1);
  jobs.Deliver(13);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(jobs.pendingCount(), 0u);
}

TEST_F(Jobs, ACancelledJobThatHasNotBegunNeverRuns) {
  BackgroundJobs jobs(true, 1);
  std::latch release(1);
  std::atomic<int> ran{0};
  // Holds the only worker, so the second job is still queued when it is cancelled. Had it run, the
  // total would be 11 and not 1.
  jobs.Start(none, 1, [&] { release.wait(); ++ran; }, [] {});
  const JobHandle queued = jobs.Start(none, 1, [&] { ran += 10; }, [] {});
  jobs.Cancel(queued);
  release.count_down();
  // In lockstep mode this waits for the first job, so the count can be read right after.
  jobs.Deliver(2);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(jobs.pendingCount(), 0u);
}

TEST_F(Jobs, ShutdownDropsQueuedWorkAndWaitsForRunningWork) {
  BackgroundJobs jobs(false, 1);
  std::latch begun(1);
  std::atomic<int> ran{0};
  jobs.Start(none, 1, [&] {
    begun.count_down();
    std::this_thread::sleep_for(20ms);
    ++ran;
  }, [] { ADD_FAILURE() << "no completion after shutdown"; });
  jobs.Start(none, 1, [&] { ran += 10; }, [] { ADD_FAILURE() << "no completion after shutdown"; });
  // Makes sure the first job is running and the second is queued behind it. Shutdown then waits
  // for the one and drops the other.
  begun.wait();
  jobs.Shutdown();
  EXPECT_EQ(ran, 1);
  // After Shutdown a new job is refused, and the handle returned is empty.
  EXPECT_FALSE(jobs.Start(none, 2, [] {}, [] {}));
  jobs.Deliver(3);
  EXPECT_EQ(jobs.pendingCount(), 0u);
}

}  // namespace
