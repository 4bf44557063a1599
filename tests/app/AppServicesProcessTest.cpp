// The headless player against the real content server: the server's message, the cross-promotion banner with
// its events on the server, and a simulated rewarded video, all through the scene files' services. A fresh data
// folder opens the message popup and the cartoon promotion over the start menu; both are closed first.
#include <gtest/gtest.h>

#include <boost/json/value.hpp>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/ChildProcess.h"
#include "tests/server/ServerProcess.h"
#include "tests/support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ChildProcess;

constexpr const char* kPopup = "UserMessageHandler/MessageUI/popup";
constexpr const char* kBanner = "CrossAds/AdsCanvas/Panel/Banner/Picture";

class AppServices : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Start());
    std::ofstream(folder.path() / "roles.json") << server_tests::ReadFile(server.dir() / "roles.json");
    // The overlay's banner on every scene, and one network for videos.
    std::ofstream(folder.path() / "settings.json")
        << R"({"browser.standIn": true, "KelvanePlugin.tapsellUse": true, "CrossAds.BannerActive": true,
               "CrossAds.BannerScenes": "1#1#1#1#1#1#1#1#1#1#1#1#1#1#1#1#1#1#1#1"})";
  }

  // One run on the shared data folder; the log text.
  std::string Run(const std::string& name, const std::string& script) {
    const fs::path dir = folder.path() / name;
    fs::create_directories(dir);
    std::ofstream(dir / "script.json") << script;
    ChildProcess player(STORYBOOK_BINARY,
                        {"--headless", "--fixed-dt", "0.02", "--seed", "7", "--clock", "2024-03-20T10:00:00Z",
                         "--hosts", (folder.path() / "roles.json").string(), "--settings",
                         (folder.path() / "settings.json").string(), "--data-dir", (folder.path() / "data").string(),
                         "--script", (dir / "script.json").string(), "--events", (dir / "events.jsonl").string(),
                         "--log", (dir / "log.txt").string(), "--quit-after", "30"},
                        dir);
    const auto status = player.Wait(std::chrono::seconds(120));
    EXPECT_EQ(status, 0) << player.err();
    return testing_support::ReadWholeFile(dir / "log.txt");
  }

  // Requests the server logged whose path starts with `prefix`.
  int Requests(const std::string& prefix) const {
    int n = 0;
    for (const boost::json::value& line : server.RequestLines()) {
      const boost::json::value* path = line.is_object() ? line.as_object().if_contains("path") : nullptr;
      if (path && path->is_string() && std::string(path->as_string()).starts_with(prefix)) ++n;
    }
    return n;
  }

  testing_support::TempFolder folder;
  server_tests::ServerProcess server;
};

TEST_F(AppServices, EachOneTimeServerMessageShowsInOneRunAndNotAgainOnTheSameData) {
  const std::string first = Run("first", std::string(R"([
    {"action": "wait-active", "path": ")") + kPopup + R"(", "timeout": 10},
    {"action": "log", "text": "MESSAGE SHOWN"},
    {"action": "tap", "path": "UserMessageHandler/MessageUI/popup/BtnClose"},
    {"after": 0.5, "action": "log", "text": "MESSAGE CLOSED", "if": {"inactive": "UserMessageHandler/MessageUI"}},
    {"action": "quit"}])");
  EXPECT_NE(first.find("MESSAGE SHOWN"), std::string::npos) << first;
  EXPECT_NE(first.find("MESSAGE CLOSED"), std::string::npos) << first;
  EXPECT_EQ(Requests("/manage/varnet/msg/7"), 1);
  EXPECT_EQ(Requests("/storage/sound/"), 1);  // the message's voice
  const std::string prefs = testing_support::ReadWholeFile(folder.path() / "data" / "prefs.json");
  EXPECT_NE(prefs.find(R"("MessageIds":{"text":"12"})"), std::string::npos) << prefs;

  // Same data folder: the list is asked for again; the message shown before is not, the next matching
  // one-time message (15, without a voice) is, and a third run has none left.
  const std::string noMessage = std::string(R"([
    {"action": "wait-active", "path": ")") + kBanner + R"(", "timeout": 10},
    {"after": 2, "action": "log", "text": "MESSAGE SHOWN", "if": {"active": ")" + kPopup + R"("}},
    {"action": "log", "text": "NO MESSAGE", "if": {"inactive": "UserMessageHandler/MessageUI"}},
    {"action": "quit"}])";
  const std::string second = Run("second", noMessage);
  EXPECT_NE(second.find("MESSAGE SHOWN"), std::string::npos) << second;
  EXPECT_EQ(Requests("/manage/varnet/msg/7"), 2);
  EXPECT_EQ(Requests("/storage/sound/"), 1);
  const std::string prefsAfter = testing_support::ReadWholeFile(folder.path() / "data" / "prefs.json");
  EXPECT_NE(prefsAfter.find(R"("MessageIds":{"text":"12#15"})"), std::string::npos) << prefsAfter;
  const std::string third = Run("third", noMessage);
  EXPECT_EQ(third.find("MESSAGE SHOWN"), std::string::npos) << third;
  EXPECT_NE(third.find("NO MESSAGE"), std::string::npos) << third;
  EXPECT_EQ(Requests("/manage/varnet/msg/7"), 3);
}

TEST_F(AppServices, TheOverlaysBannerReportsToTheServerAndASimulatedVideoEarnsItsReward) {
  const std::string log = Run("run", std::string(R"([
    {"action": "wait-active", "path": ")") + kBanner + R"(", "timeout": 10},
    {"action": "wait-active", "path": ")" + kPopup + R"(", "timeout": 10},
    {"action": "tap", "path": "UserMessageHandler/MessageUI/popup/BtnClose"},
    {"after": 0.3, "action": "tap", "path": "VelmoraAds/Panel/Close"},
    {"after": 0.5, "action": "tap", "path": ")" + kBanner + R"("},
    {"action": "answer-gate", "answer": "right"},
    {"after": 0.5, "action": "tap", "path": "Menu/VideoAdButton"},
    {"after": 8, "action": "quit"}])");
  EXPECT_GE(Requests("/ads/showevent/"), 1);
  EXPECT_EQ(Requests("/ads/clickevent/"), 1);
  // The promoted link is opened through the system service (only logged without a window), past the gate.
  EXPECT_NE(log.find("Headless: not opening "), std::string::npos) << log;

  // The video: asked for, shown to its end on the simulated network, then the thank-you.
  const std::string events = testing_support::ReadWholeFile(folder.path() / "run" / "events.jsonl");
  const auto request = events.find(R"("type":"ad","name":"Tapsell","params":{"action":"Request","adType":"RewardedVideo")");
  const auto shown = events.find(R"("type":"ad","name":"Tapsell","params":{"action":"Show","adType":"RewardedVideo")");
  ASSERT_NE(request, std::string::npos) << events;
  ASSERT_NE(shown, std::string::npos) << events;
  EXPECT_LT(request, shown);
  EXPECT_NE(log.find("Simulated ad: closed, watched"), std::string::npos) << log;
  EXPECT_NE(log.find("Toast (long): از شما سپاسگذاریم"), std::string::npos) << log;
}

}  // namespace
