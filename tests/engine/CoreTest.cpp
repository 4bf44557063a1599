/*
 * Exercises the engine's process-wide services through their static entry points: class-wide
 * values, seeded random numbers, work posted to the main thread, the log, the wall clock and the
 * quit request. Tests that need a running engine create an EngineHarness, or an Engine directly,
 * as a local, so the run ends with its scope. The static calls act on the run alive at that
 * moment, which is why the order of scopes matters. The log tests need no engine.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/AppStatic.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/RandomSource.h"
#include "engine/time/WallClock.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineHarness;
using testing_support::HarnessOptions;

namespace {

struct Story {
  static inline AppStatic<int> LastAnimClick{0};
  static inline AppStatic<std::string> instanceUrl{"none"};
};

TEST(Core, ClassWideValuesStartFreshWithEachRun) {
  {
    EngineHarness first;
    Story::LastAnimClick = 163;
    Story::instanceUrl = "https://example.test/a";
    EXPECT_EQ(Story::LastAnimClick, 163);
  }
  // The block above has ended the first run by now. Both values were changed there, so reading 0
  // and "none" here shows that a new run starts from the initial values.
  EngineHarness second;
  EXPECT_EQ(Story::LastAnimClick, 0);
  EXPECT_EQ(Story::instanceUrl.get(), "none");
}

TEST(Core, RandomDrawsRepeatForASeedAndStayInRange) {
  std::vector<int> first, second;
  for (int run = 0; run < 2; ++run) {
    HarnessOptions o;
    o.seed = 99;
    EngineHarness h(o);
    auto& out = run == 0 ? first : second;
    for (int i = 0; i < 200; ++i) {
      // The upper bound for integers is exclusive: the draws come from -2, -1, 0, 1 and 2.
      const int v = Random::Range(-2, 3);
      ASSERT_GE(v, -2);
      ASSERT_LT(v, 3);
      out.push_back(v);
    }
    const float f = Random::Range(0.5f, 1.5f);
    // For floats both ends are accepted, unlike the integer form.
    EXPECT_GE(f, 0.5f);
    EXPECT_LE(f, 1.5f);
  }
  EXPECT_EQ(first, second);
  // All five values must turn up within the 200 draws, so a generator that never reaches one end
  // of the range fails here.
  for (int v = -2; v < 3; ++v) EXPECT_NE(std::find(first.begin(), first.end(), v), first.end()) << v;
  RandomSource r(1);
  EXPECT_EQ(r.Range(5, 5), 5);
}

TEST(Core, WorkPostedFromAnotherThreadRunsOnTheMainThreadInTheNextFrame) {
  EngineHarness h;
  const auto mainId = std::this_thread::get_id();
  std::atomic<bool> posted{false};
  std::thread::id ranOn;
  int runs = 0;
  std::thread worker([&] {
    MainThread::Post([&] {
      ranOn = std::this_thread::get_id();
      ++runs;
    });
    posted = true;
  });
  // Joining first guarantees that the post has been made, so the zero count below means the work
  // is queued rather than run by the worker.
  worker.join();
  EXPECT_EQ(runs, 0);
  h.Step();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(ranOn, mainId);
}

TEST(Core, PostsAfterShutdownAreDropped) {
  std::shared_ptr<MainThreadQueue> queue;
  {
    EngineHarness h;
    // Holding the shared pointer keeps the queue object alive after its engine is gone. Posting
    // then returns false both through it and through the static call.
    queue = MainThread::Queue();
  }
  EXPECT_FALSE(queue->Post([] { FAIL(); }));
  EXPECT_FALSE(MainThread::Post([] { FAIL(); }));
}

TEST(Core, LogSwitchAndCapture) {
  LogCapture log;
  Debug::Log("one");
  // Switched back on before the last line is logged: "one" and "two" make the two entries, and the
  // error between them is not captured.
  Debug::SetEnabled(false);
  Debug::LogError("hidden");
  Debug::SetEnabled(true);
  Debug::LogWarning("two");
  EXPECT_EQ(log.entries().size(), 2u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "two"));
  EXPECT_FALSE(log.Contains("hidden"));
}

TEST(Core, LogLinesGoToTheChosenStreamAndBack) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  Debug::SetOutput(file);
  Debug::LogWarning("to the file");
  // Null selects the usual stream again. This has to come before fclose, or later log lines would
  // go to a closed file.
  Debug::SetOutput(nullptr);
  Debug::Log("not to the file");
  std::rewind(file);
  char buffer[128] = {};
  const size_t n = std::fread(buffer, 1, sizeof buffer - 1, file);
  std::fclose(file);
  EXPECT_EQ(std::string(buffer, n), "warning: to the file\n");
}

TEST(Core, APinnedWallClockAdvancesWithUnscaledTimeOnly) {
  using namespace std::chrono;
  const system_clock::time_point start = sys_days{year{2024} / 3 / 20} + hours(20) + minutes(15);
  testing_support::TempFolder folder;
  EngineOptions options;
  options.clock = EngineOptions::ClockKind::Virtual;
  options.frameSeconds = 0.5;
  options.dataFolder = folder.path();
  options.wallClockStart = start;
  Engine engine(std::move(options));
  EXPECT_EQ(WallClock::Now(), start);
  engine.SetTimeScale(0.0f);  // game time stops; the wall clock does not
  // Two frames of 0.5 s each give the one second expected below, although the time scale is zero.
  engine.Step();
  engine.Step();
  EXPECT_EQ(WallClock::Now(), start + seconds(1));
}

TEST(Core, TheWallClockIsTheSystemClockUnlessPinned) {
  EngineHarness h;
  const auto before = std::chrono::system_clock::now();
  const auto now = WallClock::Now();
  EXPECT_GE(now, before);
  EXPECT_LE(now, std::chrono::system_clock::now());
}

TEST(Core, QuitIsARequestTheMainLoopReads) {
  EngineHarness h;
  EXPECT_FALSE(h.engine().quitRequested());
  // Quitting only raises a flag; the engine is still running and answers the data path query
  // below.
  Application::Quit();
  EXPECT_TRUE(h.engine().quitRequested());
  EXPECT_EQ(Application::persistentDataPath(), h.dataFolder());
}

}  // namespace
