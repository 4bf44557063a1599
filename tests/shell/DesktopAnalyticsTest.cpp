/*
 * Checks the desktop analytics services, which write every event as one line of JSON to a file.
 * Event and progression services reached through Services share one file in the data folder, so
 * their lines appear in call order. Other tests build a service directly on an AnalyticsEventLog
 * to check the worker thread that answers the dependency check, writes from several threads, and a
 * file that cannot be opened. Results are read back by parsing the file line by line.
 */
#include <boost/json/value.hpp>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "platform/Services.h"
#include "platform/analytics/AnalyticsEventLog.h"
#include "platform/analytics/DesktopEventAnalytics.h"
#include "platform/analytics/DesktopProgressionAnalytics.h"
#include "tests/support/EngineTest.h"

namespace {

using platform::DependencyStatus;

// A line that does not parse fails the test and is left out of the result, so the line counts
// checked by callers drop as well. A missing file gives an empty list.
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
  std::filesystem::path File() { return harness().engine().dataFolder() / "analytics.jsonl"; }
};

TEST_F(DesktopAnalyticsTest, EveryEventIsOneJsonLineInTheDataFolder) {
  // Both services are taken before any event is sent, and the checks below rely on their lines
  // being mixed in one file in the order of the calls.
  platform::EventAnalytics& events = platform::Services::eventAnalytics();
  platform::ProgressionAnalytics& progress = platform::Services::progressionAnalytics();
  events.LogEvent("AppStart");
  events.LogEvent("Mixed", {{"n", 7}, {"f", 0.5}, {"t", "a \"quoted\"\nline"}});
  progress.Initialize();
  progress.Initialize();
  progress.ProgressionEvent(platform::ProgressionStatus::Start, "00");
  progress.AdEvent(platform::AdAction::Show, platform::AdType::Banner, "OurAds", "http://127.0.0.1/b.png");

  const auto lines = ReadLines(File());
  ASSERT_EQ(lines.size(), 5u) << "initialise is written once however often it is called";
  // Compares the whole line, which also fixes the key order and shows that an event without
  // parameters still gets an empty object.
  EXPECT_EQ(engine::json::Serialize(lines[0]), R"({"service":"events","event":"AppStart","parameters":{}})");
  const auto& params = lines[1].at("parameters").as_object();
  EXPECT_EQ(params.at("n").as_int64(), 7);
  EXPECT_DOUBLE_EQ(params.at("f").as_double(), 0.5);
  // The newline is escaped in the file, so the event stays on one line and the text comes back
  // unchanged after parsing.
  EXPECT_EQ(params.at("t").as_string(), "a \"quoted\"\nline");
  EXPECT_EQ(lines[2].at("event").as_string(), "initialize");
  EXPECT_EQ(lines[3].at("status").as_string(), "Start");
  EXPECT_EQ(lines[3].at("progression").as_string(), "00");
  EXPECT_EQ(lines[4].at("action").as_string(), "Show");
  EXPECT_EQ(lines[4].at("adType").as_string(), "Banner");
  EXPECT_EQ(lines[4].at("sdk").as_string(), "OurAds");
  EXPECT_EQ(lines[4].at("placement").as_string(), "http://127.0.0.1/b.png");
}

TEST_F(DesktopAnalyticsTest, DependencyCheckAnswersOnAWorkerThread) {
  for (const bool fail : {false, true}) {
    auto log = std::make_shared<platform::AnalyticsEventLog>(File());
    // Set last in the callback. Once it reads true, the thread id and the answer written before it
    // are visible here too.
    std::atomic<bool> done{false};
    std::thread::id answeredOn;
    // Starts with a value that neither round expects, so a callback that never stored its answer
    // would not pass. These locals stand outside the block because the callback holds references
    // to them while the service lives.
    DependencyStatus answer = DependencyStatus::UnavailableInvalid;
    {
      platform::DesktopEventAnalytics events(log, fail);
      events.CheckAndFixDependencies([&](DependencyStatus s) {
        answeredOn = std::this_thread::get_id();
        answer = s;
        done = true;
      });
    }  // the service waits for its worker before it goes
    ASSERT_TRUE(done);
    EXPECT_NE(answeredOn, std::this_thread::get_id());
    EXPECT_EQ(answer, fail ? DependencyStatus::UnavailableOther : DependencyStatus::Available);
  }
}

TEST_F(DesktopAnalyticsTest, EventsFromManyThreadsKeepWholeLines) {
  auto log = std::make_shared<platform::AnalyticsEventLog>(File());
  platform::DesktopEventAnalytics events(log);
  {
    // A jthread joins when it is destroyed, so leaving this block means all 4 x 50 = 200 events
    // have been sent. Lines mixed together by two threads would fail to parse in ReadLines.
    std::vector<std::jthread> threads;
    for (int t = 0; t < 4; ++t)
      threads.emplace_back([&events, t] {
        for (int i = 0; i < 50; ++i) events.LogEvent("e", {{"thread", t}, {"i", i}});
      });
  }
  EXPECT_EQ(ReadLines(File()).size(), 200u);
}

TEST_F(DesktopAnalyticsTest, AnUnwritableFileIsLoggedOnceAndNeverThrows) {
  engine::LogCapture capture;
  // The parent folder does not exist yet, so the file cannot be opened.
  auto log = std::make_shared<platform::AnalyticsEventLog>(harness().engine().dataFolder() / "missing" / "a.jsonl");
  platform::DesktopEventAnalytics events(log);
  EXPECT_NO_THROW(events.LogEvent("one"));
  EXPECT_NO_THROW(events.LogEvent("two"));
  // Two writes failed, but only the first is reported.
  EXPECT_EQ(capture.Count("Analytics: cannot write the event log"), 1);
  std::filesystem::create_directories(harness().engine().dataFolder() / "missing");
  // The log tries the file again at this write. The two earlier events are lost and not written
  // afterwards, so exactly one line is expected.
  events.LogEvent("three");
  EXPECT_EQ(ReadLines(log->file()).size(), 1u) << "writing did not resume once the folder existed";
}

}  // namespace
