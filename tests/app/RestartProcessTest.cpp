// What the headless player keeps for the next run on the same data folder: the parents' sound levels (set past
// the gate) and the last story page reached.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/ChildProcess.h"
#include "tests/server/ServerProcess.h"
#include "tests/support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ChildProcess;

// Each test runs the player twice against one server and one data folder, so what the second run
// knows beyond its script comes from what the first one saved.
class Restart : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes GoogleTest skip the test body, so no player starts without its
    // server. The server has to be up before its roles file is read.
    ASSERT_TRUE(server.Start());
    std::ofstream(folder.path() / "roles.json") << server_tests::ReadFile(server.dir() / "roles.json");
    std::ofstream(folder.path() / "settings.json") << R"({"browser.standIn": true})";
  }

  // Runs the player to its end and returns its log. `name` separates only the script and the log;
  // the data folder is the same for each call, and that is what carries state from run to run.
  std::string Run(const std::string& name, const std::string& script) {
    const fs::path dir = folder.path() / name;
    fs::create_directories(dir);
    std::ofstream(dir / "script.json") << script;
    ChildProcess player(STORYBOOK_BINARY,
                        {"--headless", "--fixed-dt", "0.02", "--seed", "7", "--hosts", (folder.path() / "roles.json").string(),
                         "--settings", (folder.path() / "settings.json").string(), "--data-dir",
                         (folder.path() / "data").string(), "--script", (dir / "script.json").string(), "--log",
                         (dir / "log.txt").string(), "--quit-after", "60"},
                        dir);
    // Two limits apply. --quit-after ends the game after 60 s of game time, 3000 frames of 0.02 s,
    // and this wait allows the process 120 s of real time.
    EXPECT_EQ(player.Wait(std::chrono::seconds(120)), 0) << player.err();
    return testing_support::ReadWholeFile(dir / "log.txt");
  }

  testing_support::TempFolder folder;
  server_tests::ServerProcess server;
};

TEST_F(Restart, TheSoundLevelsSetPastTheGateComeBackWithTheNextRun) {
  // The steps after the gate switch narration off, tap Quieter once for effects and twice for
  // music. The short delays separate the taps.
  const std::string first = Run("first", R"([
    {"action": "wait-active", "path": "UserMessageHandler/MessageUI/popup/BtnClose", "tappable": true, "timeout": 10},
    {"action": "tap", "path": "UserMessageHandler/MessageUI/popup/BtnClose"},
    {"after": 1, "action": "tap", "path": "VelmoraAds/Panel/Close", "if": {"tappable": "VelmoraAds/Panel/Close"}},
    {"action": "wait-active", "path": "Menu/ParentsButton", "tappable": true, "timeout": 10},
    {"after": 0.3, "action": "tap", "path": "Menu/ParentsButton"},
    {"action": "answer-gate", "answer": "right"},
    {"action": "wait-active", "path": "ParentsCorner/Panel/Narration/Toggle", "tappable": true, "timeout": 5},
    {"action": "tap", "path": "ParentsCorner/Panel/Narration/Toggle"},
    {"after": 0.2, "action": "tap", "path": "ParentsCorner/Panel/Effects/Quieter"},
    {"after": 0.2, "action": "tap", "path": "ParentsCorner/Panel/Music/Quieter"},
    {"after": 0.2, "action": "tap", "path": "ParentsCorner/Panel/Music/Quieter"},
    {"after": 0.5, "action": "quit"}])");
  // The levels before any change, which shows that the second run's values are not simply the
  // defaults.
  EXPECT_NE(first.find("Sound levels: effects on 100%, narration on 100%, music on 100%"), std::string::npos) << first;
  EXPECT_NE(first.find("Parental gate: right answer, opening the parents' corner"), std::string::npos) << first;

  const std::string second = Run("second", R"([{"action": "wait-scene", "scene": "00"}, {"after": 0.5, "action": "quit"}])");
  // The second script touches no control, so these levels were loaded. Each Quieter tap takes off
  // 20 points: effects go from 100 to 80, music from 100 to 60. Narration is off but keeps its
  // 100%, so the switch and the level are saved separately.
  EXPECT_NE(second.find("Sound levels: effects on 80%, narration off 100%, music on 60%"), std::string::npos) << second;
}

TEST_F(Restart, TheStartMenuGoesOnFromThePageTheLastRunReached) {
  // The welcome message comes in the first run only, the rating prompt in the second, the cartoon promotion in
  // both.
  const std::string closeWelcome = R"(
    {"action": "wait-scene", "scene": "00"},
    {"after": 1.5, "action": "tap", "path": "UserMessageHandler/MessageUI/popup/BtnClose", "if": {"tappable": "UserMessageHandler/MessageUI/popup/BtnClose"}},
    {"after": 1, "action": "tap", "path": "VelmoraAds/Panel/Close", "if": {"tappable": "VelmoraAds/Panel/Close"}},
    {"after": 0.5, "action": "tap", "path": "CommentPopup/Popup/Close", "if": {"tappable": "CommentPopup/Popup/Close"}},)";
  // The shared opening closes each popup only if it is there, so the same steps suit both runs. It
  // ends in a comma and needs a step after it. The run then plays on to Scene02 and stays half a
  // second before it quits.
  const std::string first = Run("first", "[" + closeWelcome + R"(
    {"action": "log", "text": "CONTINUE SHOWN", "if": {"active": "Menu/ContinueButton"}},
    {"action": "wait-active", "path": "Menu/PlayButton", "tappable": true, "timeout": 10},
    {"after": 0.3, "action": "tap", "path": "Menu/PlayButton"},
    {"action": "wait-scene", "scene": "Scene01"},
    {"action": "tap", "path": "Rabbit"},
    {"action": "wait-active", "path": "NextButton", "tappable": true, "timeout": 30},
    {"action": "tap", "path": "NextButton"},
    {"action": "wait-scene", "scene": "Scene02"},
    {"after": 0.5, "action": "quit"}])");
  // The log step writes its text only if the continue button is active, so the absence of the text
  // proves that the button was not shown.
  EXPECT_EQ(first.find("CONTINUE SHOWN"), std::string::npos) << "a fresh data folder has nothing to go on with";

  const std::string second = Run("second", "[" + closeWelcome + R"(
    {"action": "wait-active", "path": "Menu/ContinueButton", "tappable": true, "timeout": 10},
    {"after": 0.3, "action": "tap", "path": "Menu/ContinueButton"},
    {"action": "wait-scene", "scene": "Scene02", "timeout": 5},
    {"action": "log", "text": "WENT ON"},
    {"action": "quit"}])");
  // This text is logged only after Scene02 has come up within 5 s of the tap on the continue
  // button, without passing through Scene01.
  EXPECT_NE(second.find("WENT ON"), std::string::npos) << second;
  // Scene02, the page where the first run stopped, has build index 3.
  EXPECT_NE(second.find("Story: going on from build index 3"), std::string::npos) << second;
}

}  // namespace
