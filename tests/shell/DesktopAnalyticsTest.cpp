/*
 * Tests the desktop analytics services against a real file and real threads. Events go in through
 * the services and come back out of one file in the engine's data folder, read either as parsed
 * JSON lines or as raw bytes. The dependency check runs its probe on a worker thread and hands the
 * answer to a completion on the main thread in a later frame, so those tests must step frames
 * before they can see it. Answers keeps what the completion saw, and Gate lets a test decide when
 * the worker's probe returns.
 */
#include <boost/json/value.hpp>

#include <sys/resource.h>

#include <atomic>
#include <csignal>
#include <iterator>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/time/Time.h"
#include "platform/Services.h"
#include "platform/analytics/AnalyticsEventLog.h"
#include "platform/analytics/DesktopEventAnalytics.h"
#include "platform/analytics/DesktopProgressionAnalytics.h"
#include "tests/support/EngineTest.h"

namespace {

using platform::DependencyStatus;

// A line that does not parse fails the test and is left out of the result, so a size check on the
// result counts whole JSON values only. A file that cannot be opened yields an empty vector,
// because the first getline already fails.
std::vector<boost::json::value> ReadLines(const std::filesystem::path& file) {
  std::vector<boost::json::value> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    auto v = engine::json::Parse(line);
    EXPECT_TRUE(v) << "not one JSON value: " << line;
    if (v) out.push_back(*v);
  }
  return out;
}

class DesktopAnalyticsTest : public testing_support::EngineTest {
 protected:
  // Built from the running engine on each call, so it needs an engine that has not been shut down.
  std::filesystem::path File() { return harness().engine().dataFolder() / "analytics.jsonl"; }
};

TEST_F(DesktopAnalyticsTest, EveryEventIsOneJsonLineInTheDataFolder) {
  platform::EventAnalytics& events = platform::Services::eventAnalytics();
  platform::ProgressionAnalytics& progress = platform::Services::progressionAnalytics();
  events.LogEvent("AppStart");
  // The text holds quotes and a line break, which have to be escaped in the file. A raw break
  // would split this event over two lines and upset both the parsing and the count below.
  events.LogEvent("Mixed", {{"n", 7}, {"f", 0.5}, {"t", "a \"quoted\"\nline"}});
  progress.Initialize();
  progress.Initialize();
  progress.ProgressionEvent(platform::ProgressionStatus::Start, "00");
  progress.AdEvent(platform::AdAction::Show, platform::AdType::Banner, "OurAds", "http://127.0.0.1/b.png");

  const auto lines = ReadLines(File());
  // Two events, one initialise, one progression and one ad make five. This is an ASSERT because
  // the checks below index up to lines[4].
  ASSERT_EQ(lines.size(), 5u) << "initialise is written once however often it is called";
  // Compared as text, which also pins the order of the keys and the empty parameters object; the
  // later lines are looked up by key.
  EXPECT_EQ(engine::json::Serialize(lines[0]), R"({"service":"events","event":"AppStart","parameters":{}})");
  const auto& params = lines[1].at("parameters").as_object();
  EXPECT_EQ(params.at("n").as_int64(), 7);
  EXPECT_DOUBLE_EQ(params.at("f").as_double(), 0.5);
  EXPECT_EQ(params.at("t").as_string(), "a \"quoted\"\nline");
  EXPECT_EQ(lines[2].at("event").as_string(), "initialize");
  EXPECT_EQ(lines[3].at("status").as_string(), "Start");
  EXPECT_EQ(lines[3].at("progression").as_string(), "00");
  EXPECT_EQ(lines[4].at("action").as_string(), "Show");
  EXPECT_EQ(lines[4].at("adType").as_string(), "Banner");
  EXPECT_EQ(lines[4].at("sdk").as_string(), "OurAds");
  EXPECT_EQ(lines[4].at("placement").as_string(), "http://127.0.0.1/b.png");
}

// What the completions saw; touched on the main thread only once the fix is in.
struct Answers {
  // The three vectors grow together: index i in each describes the same answer.
  std::vector<DependencyStatus> statuses;
  std::vector<int64_t> frames;
  std::vector<std::thread::id> threads;

  // Must be called inside the completion itself, since it reads the frame number and the thread id
  // at the moment of the call.
  void Record(DependencyStatus s) {
    statuses.push_back(s);
    frames.push_back(engine::Time::frameCount());
    threads.push_back(std::this_thread::get_id());
  }
  size_t count() const { return statuses.size(); }
};

// Holds the worker's probe until the test opens it. Opens by itself after a few seconds so that a service
// that waits for its worker fails the test instead of hanging it.
struct Gate {
  // Guards the two flags below. The counters are atomics instead, so that a test can spin on them
  // without taking the lock.
  std::mutex mutex;
  std::condition_variable cv;
  bool open = false;
  bool openedByTimeout = false;
  std::atomic<int> probes{0};
  std::atomic<int> returned{0};

  // The flag changes under the mutex, so a worker that has just found it false cannot miss the
  // notification before it goes to sleep.
  void Open() {
    std::lock_guard lock(mutex);
    open = true;
    cv.notify_all();
  }
  // Runs on the worker thread. It returns at once when the gate is already open.
  DependencyStatus Wait() {
    probes.fetch_add(1);
    std::unique_lock lock(mutex);
    // wait_for returns the last value of the predicate, so false means five seconds went by with
    // the gate still shut. Both flags are then set under the lock, and TimedOut() reports it
    // afterwards.
    if (!cv.wait_for(lock, std::chrono::seconds(5), [&] { return open; })) openedByTimeout = open = true;
    // Counted just before the status leaves the probe: a test that sees 1 knows the wait is over,
    // not that the service has already taken the answer.
    returned.fetch_add(1);
    return DependencyStatus::Available;
  }
  bool TimedOut() {
    std::lock_guard lock(mutex);
    return openedByTimeout;
  }
};

class DependencyCheckTest : public DesktopAnalyticsTest {
 protected:
  // `fail` goes to the service's constructor; the tests expect it to turn the answer into
  // UnavailableOther.
  std::shared_ptr<platform::DesktopEventAnalytics> MakeService(bool fail = false) {
    return std::make_shared<platform::DesktopEventAnalytics>(std::make_shared<platform::AnalyticsEventLog>(File()),
                                                             fail);
  }
  // A service whose worker blocks on `gate`.
  std::shared_ptr<platform::DesktopEventAnalytics> GatedService(const std::shared_ptr<Gate>& gate) {
    auto service = MakeService();
    // The probe holds its own shared_ptr, so the gate stays alive for a worker that is still
    // blocked on it after the test has let go.
    service->SetProbe([gate] { return gate->Wait(); });
    return service;
  }
  bool WaitFor(const std::function<bool()>& pred) { return StepUntilRealTime(pred, 10.0); }

  Answers answers;
};

TEST_F(DependencyCheckTest, AnswersOnceOnTheMainThreadInALaterFrame) {
  for (const bool fail : {false, true}) {
    SCOPED_TRACE(fail ? "failing check" : "passing check");
    // The fixture member lives through both passes of the loop; without the reset the second pass
    // would count two answers.
    answers = {};
    auto service = MakeService(fail);
    const int64_t asked = engine::Time::frameCount();
    service->CheckAndFixDependencies([&](DependencyStatus s) { answers.Record(s); });
    EXPECT_EQ(answers.count(), 0u) << "answered inside the call";
    ASSERT_TRUE(WaitFor([&] { return answers.count() > 0; }));
    // Ten more frames give a second answer the chance to turn up before the count is compared with
    // 1.
    StepFrames(10);
    ASSERT_EQ(answers.count(), 1u);
    EXPECT_EQ(answers.statuses[0], fail ? DependencyStatus::UnavailableOther : DependencyStatus::Available);
    EXPECT_GT(answers.frames[0], asked);
    EXPECT_EQ(answers.threads[0], std::this_thread::get_id());
  }
}

// Asked from a hook that runs before the frame takes posted work: the answer is ready by then but still
// waits for the next frame.
TEST_F(DependencyCheckTest, AnAnswerReadyInTheAskingFrameWaitsForTheNextOne) {
  auto service = MakeService();
  std::atomic<bool> probed{false};
  service->SetProbe([&] {
    probed = true;
    return DependencyStatus::Available;
  });
  // -1 means not asked yet. The hook tests it, so it asks a single time even if it is run again.
  int64_t asked = -1;
  const int hook = harness().engine().AddFrameHook(engine::FrameHook::Network, [&] {
    if (asked >= 0) return;
    asked = engine::Time::frameCount();
    service->CheckAndFixDependencies([&](DependencyStatus s) { answers.Record(s); });
    while (!probed) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // lets the worker publish
  });
  // Within this one frame the hook asks, the probe runs to its end, and the frame carries on past
  // the point where an answer could have been taken.
  Step();
  // Removed before the test ends because the hook refers to local variables of this test.
  harness().engine().RemoveFrameHook(hook);
  EXPECT_EQ(answers.count(), 0u) << "answered in the frame that asked";
  ASSERT_TRUE(WaitFor([&] { return answers.count() > 0; }));
  EXPECT_GT(answers.frames[0], asked);
}

TEST_F(DependencyCheckTest, ACompletionThatAsksAgainIsAnsweredAgain) {
  auto service = MakeService();
  std::vector<int64_t> askedIn;
  // A std::function rather than auto, because the lambda reaches itself through the captured
  // variable. The first ask comes from the test and the next two from answers 1 and 2; answer 3
  // stops the chain, giving three asks and three answers.
  std::function<void()> ask = [&] {
    askedIn.push_back(engine::Time::frameCount());
    service->CheckAndFixDependencies([&](DependencyStatus s) {
      answers.Record(s);
      if (answers.count() < 3) ask();
    });
  };
  ask();
  ASSERT_TRUE(WaitFor([&] { return answers.count() == 3; }));
  StepFrames(10);
  ASSERT_EQ(answers.count(), 3u);
  ASSERT_EQ(askedIn.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(answers.statuses[i], DependencyStatus::Available);
    // askedIn[i] is the frame of the ask that led to answer i, so even an ask made inside a
    // completion has to wait for a later frame.
    EXPECT_GT(answers.frames[i], askedIn[i]) << "answer " << i;
    EXPECT_EQ(answers.threads[i], std::this_thread::get_id());
  }
}

TEST_F(DependencyCheckTest, ACompletionThatDropsTheLastOwnerEndsCleanly) {
  auto service = MakeService();
  const std::weak_ptr<platform::DesktopEventAnalytics> watch = service;
  bool goneInside = false;
  service->CheckAndFixDependencies([&](DependencyStatus s) {
    // The lambda captures the test's own handle by reference, so this drops it. If `watch` is
    // expired right after, whoever runs the completion holds no owner of its own. Record still
    // runs after that, so the closure has to outlive the service.
    service.reset();  // the service ends inside its own completion
    goneInside = watch.expired();
    answers.Record(s);
  });
  ASSERT_TRUE(WaitFor([&] { return answers.count() > 0; }));
  StepFrames(10);
  EXPECT_TRUE(goneInside);
  EXPECT_EQ(answers.count(), 1u);
  EXPECT_EQ(answers.threads[0], std::this_thread::get_id());
}

// Dropping the service while its worker runs (or while its answer waits for the next frame) neither waits
// for the worker nor loses the answer; a completion that would ask again finds the service gone.
TEST_F(DependencyCheckTest, DroppingTheServiceNeitherWaitsNorLosesTheAnswer) {
  for (const bool workerDone : {false, true}) {
    SCOPED_TRACE(workerDone ? "answer waiting for its frame" : "worker still running");
    answers = {};
    auto gate = std::make_shared<Gate>();
    if (workerDone) gate->Open();
    auto service = GatedService(gate);
    const std::weak_ptr<platform::DesktopEventAnalytics> watch = service;
    int asksAgain = 0;
    // `watch` is copied in as a weak pointer. A strong one would keep the service alive through
    // its own completion, and the reset below would not end it.
    service->CheckAndFixDependencies([&, watch](DependencyStatus s) {
      answers.Record(s);
      if (auto alive = watch.lock()) {
        ++asksAgain;
        alive->CheckAndFixDependencies([](DependencyStatus) {});
      }
    });
    if (workerDone)
      while (gate->returned == 0) std::this_thread::yield();
    service.reset();
    // A reset that joined the blocked worker would hold until the gate gave up by itself, which is
    // what TimedOut() shows.
    EXPECT_FALSE(gate->TimedOut()) << "dropping the service waited for its worker";
    // No frame has been stepped since the ask, so even a finished answer must still be waiting.
    EXPECT_EQ(answers.count(), 0u);
    gate->Open();
    ASSERT_TRUE(WaitFor([&] { return answers.count() > 0; }));
    StepFrames(10);
    EXPECT_EQ(answers.count(), 1u);
    EXPECT_EQ(answers.statuses[0], DependencyStatus::Available);
    EXPECT_EQ(answers.threads[0], std::this_thread::get_id());
    EXPECT_EQ(asksAgain, 0);
    EXPECT_EQ(gate->probes, 1);
  }
}

TEST_F(DependencyCheckTest, AThrowingProbeAnswersUnavailableWithALogLine) {
  engine::LogCapture log;
  auto service = MakeService();
  // The return type is spelled out because a lambda that only throws would be deduced to return
  // void.
  service->SetProbe([]() -> DependencyStatus { throw std::runtime_error("no network stack"); });
  service->CheckAndFixDependencies([&](DependencyStatus s) { answers.Record(s); });
  ASSERT_TRUE(WaitFor([&] { return answers.count() > 0; }));
  EXPECT_EQ(answers.statuses[0], DependencyStatus::UnavailableOther);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "dependency check failed: no network stack"));
}

// Once the engine has stopped nothing is left to run the answer on: it is dropped with a log line and never
// reaches a later run. Asking with no engine at all is refused the same way.
TEST_F(DependencyCheckTest, AnEngineThatStopsFirstDropsTheAnswerWithALogLine) {
  engine::LogCapture log;
  auto gate = std::make_shared<Gate>();
  auto service = GatedService(gate);
  service->CheckAndFixDependencies([&](DependencyStatus s) { answers.Record(s); });
  // The gate is still shut, so the engine stops while the worker is certain to have no answer yet.
  harness().Shutdown();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "engine stopped before the dependency check answered"));
  service->CheckAndFixDependencies([&](DependencyStatus s) { answers.Record(s); });
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "needs a running engine"));
  // The worker is let go only after the engine has stopped, and its probe ends before the next
  // engine starts. A leaked answer would then have ten frames in which to show up there.
  gate->Open();
  while (gate->returned == 0) std::this_thread::yield();

  testing_support::EngineHarness next;
  next.StepFrames(10);
  EXPECT_EQ(answers.count(), 0u);
  // Still one probe: the ask made after the shutdown never reached the worker.
  EXPECT_EQ(gate->probes, 1);
  EXPECT_FALSE(gate->TimedOut());
}

TEST_F(DesktopAnalyticsTest, EventsFromManyThreadsKeepWholeLines) {
  auto log = std::make_shared<platform::AnalyticsEventLog>(File());
  platform::DesktopEventAnalytics events(log);
  {
    // jthread joins in its destructor, so all writing is over when this block ends and the file
    // can be read.
    std::vector<std::jthread> threads;
    for (int t = 0; t < 4; ++t)
      threads.emplace_back([&events, t] {
        for (int i = 0; i < 50; ++i) events.LogEvent("e", {{"thread", t}, {"i", i}});
      });
  }
  // 4 threads times 50 events make 200. Lines mixed into each other would not parse and would be
  // left out, so the count covers lost and torn lines alike.
  EXPECT_EQ(ReadLines(File()).size(), 200u);
}

TEST_F(DesktopAnalyticsTest, AnUnwritableFileIsLoggedOnceAndNeverThrows) {
  engine::LogCapture capture;
  auto log = std::make_shared<platform::AnalyticsEventLog>(harness().engine().dataFolder() / "missing" / "a.jsonl");
  platform::DesktopEventAnalytics events(log);
  EXPECT_NO_THROW(events.LogEvent("one"));
  EXPECT_NO_THROW(events.LogEvent("two"));
  // Two failed writes but one log line: the failure is reported when it begins, not for each
  // event.
  EXPECT_EQ(capture.Count("Analytics: cannot write the event log"), 1);
  std::filesystem::create_directories(harness().engine().dataFolder() / "missing");
  events.LogEvent("three");
  // One line, not three: the events that failed earlier are dropped, not kept for later.
  EXPECT_EQ(ReadLines(log->file()).size(), 1u) << "writing did not resume once the folder existed";
}

// Binary and unparsed, so that line breaks count too; ReadLines would not show whether the last
// line ends in one.
std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(DesktopAnalyticsTest, AFullDiskLeavesNoTornLineAndAFileEndingInsideALineGetsItsBreakFirst) {
  // A run that died inside a line.
  std::ofstream(File(), std::ios::binary) << "{\"service\":\"a\"}\n{";
  auto log = std::make_shared<platform::AnalyticsEventLog>(File());
  log->Append(R"({"service":"b"})");
  // The broken "{" stays on a line of its own, and the new event starts on a fresh one.
  EXPECT_EQ(FileText(File()), "{\"service\":\"a\"}\n{\n{\"service\":\"b\"}\n");

  // Room for a few bytes only, as on a full disk: the line is not half written.
  const std::string before = FileText(File());
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // By default this signal ends the process when a write passes the size limit. Ignored, the write
  // just fails and Append has to deal with it.
  const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit tight = old;
  // `before` is 16 + 2 + 16 = 34 bytes, so the limit is 39 and the next line cannot fit.
  tight.rlim_cur = before.size() + 5;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
  engine::LogCapture capture;
  log->Append(R"({"service":"c","long":"more than five bytes"})");
  // The limit holds for the whole process, so it is put back before any check and before the next
  // write.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldSignal);
  EXPECT_EQ(FileText(File()), before);
  EXPECT_EQ(capture.Count("Analytics: cannot write the event log"), 1);
  log->Append(R"({"service":"d"})");
  // The file still ends in a line break, so no extra one is put in front of this line.
  EXPECT_EQ(FileText(File()), before + "{\"service\":\"d\"}\n");
}

}  // namespace
