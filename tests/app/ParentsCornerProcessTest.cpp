// The parents' corner in the headless player: past the gate, its sound levels are saved, and the next run of
// the player on the same data folder starts with them.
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

// Runs within one test share the server, the settings and the data folder, which is how levels
// saved by one run reach the next.
class CornerProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running without a server.
    ASSERT_TRUE(server.Start());
    std::ofstream(folder.path() / "roles.json") << server_tests::ReadFile(server.dir() / "roles.json");
    std::ofstream(folder.path() / "settings.json") << R"({"browser.standIn": true})";
  }

  // The script, log and captured output go in a subfolder called name, so runs need different
  // names to keep their logs apart. The data folder lies outside it and is not cleared between
  // runs.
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
    // Waiting first means the log is read only after the player has ended. A timeout or death by a
    // signal gives an empty optional, which also differs from 0.
    EXPECT_EQ(player.Wait(std::chrono::seconds(120)), 0) << player.err();
    return testing_support::ReadWholeFile(dir / "log.txt");
  }

  testing_support::TempFolder folder;
  server_tests::ServerProcess server;
};

TEST_F(CornerProcess, TheSoundLevelsSetPastTheGateComeBackWithTheNextRun) {
  // The script closes what covers the menu, passes the gate, then taps the narration switch once,
  // quieter effects once and quieter music twice.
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
  // The data folder starts empty, so these are the levels before anything was saved.
  EXPECT_NE(first.find("Sound levels: effects on 100%, narration on 100%, music on 100%"), std::string::npos) << first;
  EXPECT_NE(first.find("Parental gate: right answer, opening the parents' corner"), std::string::npos) << first;

  // This script never opens the corner, so changed levels in its log must come from the data
  // folder.
  const std::string second = Run("second", R"([{"action": "wait-scene", "scene": "00"}, {"after": 0.5, "action": "quit"}])");
  // One quieter tap takes off 20 points: effects go from 100 to 80 and music, tapped twice, to 60.
  // Switching narration off keeps its level at 100.
  EXPECT_NE(second.find("Sound levels: effects on 80%, narration off 100%, music on 60%"), std::string::npos) << second;
}

}  // namespace
