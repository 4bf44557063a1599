/*
 * Exercises the engine-wide services that code reaches through static calls: per-run values,
 * random numbers, the main-thread queue, logging and quitting. Apart from the log case, each test
 * builds an EngineHarness, whose lifetime is one engine run. Closing a scope therefore ends a run,
 * and the code after it sees what outlived that run. Frames advance only through explicit steps,
 * so a test can look at state before and after queued work is carried out.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/AppStatic.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/RandomSource.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineHarness;
using testing_support::HarnessOptions;

namespace {

// These members live as long as the process, so a plain static would carry 163 over into the
// second run. AppStatic goes back to its initial value instead.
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
      const int v = Random::Range(-2, 3);
      ASSERT_GE(v, -2);
      // The upper bound is exclusive for integers, so Range(-2, 3) yields -2 to 2, while the float
      // form below may return its upper bound.
      ASSERT_LT(v, 3);
      out.push_back(v);
    }
    const float f = Random::Range(0.5f, 1.5f);
    EXPECT_GE(f, 0.5f);
    EXPECT_LE(f, 1.5f);
  }
  EXPECT_EQ(first, second);
  for (int v = -2; v < 3; ++v) EXPECT_NE(std::find(first.begin(), first.end(), v), first.end()) << v;
  RandomSource r(1);
  // Equal bounds form an empty range, which yields the bound itself.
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
  worker.join();
  // The worker has been joined, so the post is complete, yet nothing may run until a frame does.
  EXPECT_EQ(runs, 0);
  h.Step();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(ranOn, mainId);
}

TEST(Core, PostsAfterShutdownAreDropped) {
  std::shared_ptr<MainThreadQueue> queue;
  {
    EngineHarness h;
    // Shared ownership keeps the queue object alive after its engine is gone, as a late worker
    // thread might.
    queue = MainThread::Queue();
  }
  EXPECT_FALSE(queue->Post([] { FAIL(); }));
  EXPECT_FALSE(MainThread::Post([] { FAIL(); }));
}

TEST(Core, LogSwitchAndCapture) {
  LogCapture log;
  Debug::Log("one");
  Debug::SetEnabled(false);
  Debug::LogError("hidden");
  Debug::SetEnabled(true);
  Debug::LogWarning("two");
  EXPECT_EQ(log.entries().size(), 2u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "two"));
  EXPECT_FALSE(log.Contains("hidden"));
}

TEST(Core, QuitIsARequestTheMainLoopReads) {
  EngineHarness h;
  EXPECT_FALSE(h.engine().quitRequested());
  Application::Quit();
  // Quit only raises a flag; the engine goes on working until its loop reads it.
  EXPECT_TRUE(h.engine().quitRequested());
  EXPECT_EQ(Application::persistentDataPath(), h.dataFolder());
}

}  // namespace
