// Every way out of the app, pressed in the headless player against the real content server, meets the
// parental gate: a wrong answer or a close opens nothing, the right answer opens exactly the address asked
// for. One row per caller; each answer in a run of its own on a fresh data folder. The gate sends no analytics
// event: each answer's events are those of the same run with the gate off.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "tests/app/ChildProcess.h"
#include "tests/server/ServerProcess.h"
#include "tests/support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ChildProcess;

constexpr const char* kAllScenes = "1#1#1#1#1#1#1#1#1#1#1#1#1#1#1#1#1#1#1#1#1#1#1#1";
constexpr const char* kAllScenesFlags = "111111111111111111111111";

struct GatePath {
  const char* name;
  std::string settings;  // JSON members added to the run's settings
  std::string reach;     // script steps (JSON list items, each followed by a comma) up to the press
  const char* opens;     // the start of the address it opens
  std::string faults = "";  // the content server's faults file for the runs
  friend void PrintTo(const GatePath& p, std::ostream* os) { *os << p.name; }
};

// A fresh data folder shows the server's welcome message and the cartoon promotion over the start menu.
const std::string kCloseWelcome = R"(
  {"action": "wait-active", "path": "UserMessageHandler/MessageUI/popup/BtnClose", "tappable": true, "timeout": 10},
  {"action": "tap", "path": "UserMessageHandler/MessageUI/popup/BtnClose"},
  {"after": 1, "action": "tap", "path": "VelmoraAds/Panel/Close", "if": {"tappable": "VelmoraAds/Panel/Close"}},
  {"after": 0.5, "action": "log", "text": "at the start menu"},)";

std::string TapWhenReady(const std::string& path) {
  return R"({"action": "wait-active", "path": ")" + path + R"(", "tappable": true, "timeout": 15},
  {"after": 0.3, "action": "tap", "path": ")" + path + R"("},)";
}

class GatePaths : public ::testing::TestWithParam<GatePath> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Start());
    std::ofstream(folder.path() / "roles.json") << server_tests::ReadFile(server.dir() / "roles.json");
    if (!GetParam().faults.empty()) server.WriteFaults(GetParam().faults);
  }

  // One run of the path with the gate answered `answer`, or with the gate switched off for "off"; the log text.
  std::string Run(const std::string& answer) {
    const GatePath& p = GetParam();
    const bool off = answer == "off";
    const fs::path dir = folder.path() / answer;
    fs::create_directories(dir);
    std::ofstream(dir / "settings.json") << R"({"browser.standIn": true)" << (p.settings.empty() ? "" : ", ")
                                         << p.settings << (off ? R"(, "parentalGate.enabled": false)" : "") << "}";
    std::ofstream(dir / "script.json") << "[" << p.reach
                                       << (off ? "" : R"({"action": "answer-gate", "answer": ")" + answer + R"(", "timeout": 5},)")
                                       << R"(
      {"after": 0.5, "action": "log", "text": "GATE ANSWERED"},
      {"action": "quit"}])";
    ChildProcess player(STORYBOOK_BINARY,
                        {"--headless", "--fixed-dt", "0.02", "--seed", "7", "--clock", "2024-03-20T10:00:00Z",
                         "--hosts", (folder.path() / "roles.json").string(), "--settings",
                         (dir / "settings.json").string(), "--data-dir", (dir / "data").string(), "--script",
                         (dir / "script.json").string(), "--log", (dir / "log.txt").string(), "--events",
                         (dir / "events.jsonl").string(), "--quit-after", "60"},
                        dir);
    const auto status = player.Wait(std::chrono::seconds(120));
    EXPECT_EQ(status, 0) << player.err();
    return testing_support::ReadWholeFile(dir / "log.txt");
  }

  // The analytics events of the run of `answer`, in order, without the time and frame they were sent in (the
  // gate's question takes a few frames).
  std::vector<std::string> Events(const std::string& answer) {
    std::vector<std::string> events;
    std::ifstream in(folder.path() / answer / "events.jsonl");
    for (std::string line; std::getline(in, line);) {
      boost::system::error_code ec;
      boost::json::value v = boost::json::parse(line, ec);
      EXPECT_FALSE(ec) << line;
      if (ec || !v.is_object()) continue;
      v.as_object().erase("time");
      v.as_object().erase("frame");
      events.push_back(boost::json::serialize(v));
    }
    return events;
  }

  testing_support::TempFolder folder;
  server_tests::ServerProcess server;
};

// The address in the log line that begins with `lead`, to the end of its line.
std::string AfterLead(const std::string& log, const std::string& lead) {
  const auto at = log.find(lead);
  if (at == std::string::npos) return "";
  const auto start = at + lead.size();
  return log.substr(start, log.find('\n', start) - start);
}

int Count(const std::string& log, const std::string& text) {
  int n = 0;
  for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
  return n;
}

TEST_P(GatePaths, AWrongAnswerOrACloseOpensNothingAndTheRightAnswerOpensExactlyTheAddress) {
  const GatePath& p = GetParam();
  for (const char* answer : {"wrong", "close"}) {
    SCOPED_TRACE(answer);
    const std::string log = Run(answer);
    const std::string asked = AfterLead(log, "Parental gate: asking before opening ");
    EXPECT_TRUE(asked.starts_with(p.opens)) << "asked for \"" << asked << "\"\n" << log;
    const std::string outcome = std::string(answer) == "wrong" ? "Parental gate: wrong answer, nothing opened"
                                                                : "Parental gate: closed, nothing opened";
    EXPECT_NE(log.find(outcome), std::string::npos) << log;
    EXPECT_EQ(Count(log, "Headless: not opening "), 0) << log;
    EXPECT_NE(log.find("GATE ANSWERED"), std::string::npos) << log;
  }
  const std::string log = Run("right");
  const std::string asked = AfterLead(log, "Parental gate: asking before opening ");
  EXPECT_TRUE(asked.starts_with(p.opens)) << "asked for \"" << asked << "\"\n" << log;
  EXPECT_EQ(Count(log, "Headless: not opening "), 1) << log;
  EXPECT_EQ(AfterLead(log, "Headless: not opening "), asked) << log;
  EXPECT_LT(log.find("Parental gate: right answer, opening " + asked), log.find("Headless: not opening ")) << log;
}

TEST_P(GatePaths, NoAnswerIsAnAnalyticsEventTheAnswersSendWhatTheRunWithoutTheGateSends) {
  const std::string offLog = Run("off");
  EXPECT_EQ(Count(offLog, "Parental gate: "), 0) << offLog;
  ASSERT_EQ(Count(offLog, "Headless: not opening "), 1) << "the path opens its address without the gate\n" << offLog;
  const std::vector<std::string> off = Events("off");
  ASSERT_FALSE(off.empty()) << "the run sends events, so a difference would show";
  for (const char* answer : {"wrong", "close", "right"}) {
    SCOPED_TRACE(answer);
    const std::string log = Run(answer);
    EXPECT_NE(log.find("GATE ANSWERED"), std::string::npos) << log;
    EXPECT_EQ(Events(answer), off);
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryWayOut, GatePaths,
    ::testing::Values(
        GatePath{"RatingPromptWithFiveStars", "",
                 kCloseWelcome + TapWhenReady("Menu/RateButton") + TapWhenReady("CommentPopup/Popup/box1/Star5") +
                     TapWhenReady("CommentPopup/Popup/box1/Send"),
                 "myket://details?id=org.storybook.redhood"},
        GatePath{"CrossPromotionBanner", std::string(R"("CrossAds.BannerActive": true, "CrossAds.BannerScenes": ")") + kAllScenes + "\"",
                 kCloseWelcome + TapWhenReady("CrossAds/AdsCanvas/Panel/Banner/Picture"), "https://example.com/banner"},
        GatePath{"CrossPromotionIcon", std::string(R"("CrossAds.IconActive": true, "CrossAds.IconScenes": ")") + kAllScenes + "\"",
                 kCloseWelcome + TapWhenReady("CrossAds/AdsCanvas/Panel/Icon/Picture"), "myket://details?id=com.example."},
        GatePath{"QuadPager", std::string(R"("CrossAds.QuadActive": true, "CrossAds.QuadScenes": ")") + kAllScenes + "\"",
                 kCloseWelcome + TapWhenReady("Quad_image"), "myket://details?id=com.example."},
        GatePath{"OwnAdsBanner", std::string(R"("KelvanePlugin.ourAdsBannerUse": true, "KelvanePlugin.ourAdsBannerScenes": ")") + kAllScenesFlags + "\"",
                 kCloseWelcome + TapWhenReady("Menu/PlayButton") + R"({"action": "wait-scene", "scene": 2},)" +
                     TapWhenReady("KelvanePlugin/OurAdsBanner/Holder/Picture"),
                 "https://example.com/own"},
        GatePath{"MenuAdBanner", "",
                 kCloseWelcome + TapWhenReady("Menu/CartoonsButton") + R"({"action": "wait-scene", "scene": "VelmoraScene", "timeout": 15},)" +
                     TapWhenReady("VelmoraMenu/MenuCanvas/GradeUI/Scroll View/Viewport/Content/1") +
                     TapWhenReady("VelmoraMenu/MenuCanvas/CategoriesAndGamesUI/DownUI/CategoriesScrollView/Viewport/Content/128") +
                     TapWhenReady("VelmoraMenu/AdsCanvas/Panel/Full/Picture"),
                 "bazaar://details?id=com.example."},
        GatePath{"ServerMessageUpdateButton", "", TapWhenReady("UserMessageHandler/MessageUI/popup/BtnUpdate"),
                 "bazaar://details?id=org.storybook.redhood",
                 // An update message in place of the sample list.
                 R"([{"role": "messages", "path": "/manage/varnet/msg/*", "body":)"
                 R"( "[{\"id\": 21, \"is_repeat\": 1, \"version_show_type\": 0, \"version\": 0, \"is_force\": 0,)"
                 R"( \"is_update\": 1, \"msg_body_type\": 0, \"title\": \"t\", \"msg_txt\": \"m\", \"msg_voice\": \"\"}]"}])"}),
    [](const ::testing::TestParamInfo<GatePath>& param) { return std::string(param.param.name); });

}  // namespace
