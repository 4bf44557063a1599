// The headless player killed (SIGKILL) at random moments of its start: splash, menu, the hub's link files,
// game data and icons, with the prefs saved along the way. After every kill each file it wrote is whole, the
// values the first run saved are all still there, and a last run on the same folder walks to the catalogue.
#include <gtest/gtest.h>
#include <signal.h>

#include <boost/json.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "appstate/GameDataFile.h"
#include "engine/core/DataFiles.h"
#include "engine/core/Log.h"
#include "engine/media/Texture.h"
#include "engine/prefs/PrefsStore.h"
#include "tests/app/ChildProcess.h"
#include "tests/server/ServerProcess.h"
#include "tests/support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ChildProcess;

// Under ThreadSanitizer every start is several times slower, and what is checked here is the files, not threads.
#if defined(__SANITIZE_THREAD__)
constexpr int kKills = 30;
#else
constexpr int kKills = 200;
#endif
constexpr const char* kCategories = "VelmoraMenu/MenuCanvas/GradeUI/Scroll View/Viewport/Content";

class PlayerKill : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Start());
    script = folder.path() / "to-the-hub.json";
    std::ofstream(script) << R"([
      {"action": "wait-scene", "scene": "00", "timeout": 15},
      {"after": 0.5, "action": "tap", "path": "UserMessageHandler/MessageUI/popup/BtnClose", "if": {"tappable": "UserMessageHandler/MessageUI/popup/BtnClose"}},
      {"after": 0.5, "action": "tap", "path": "VelmoraAds/Panel/Close", "if": {"tappable": "VelmoraAds/Panel/Close"}},
      {"after": 0.5, "action": "tap", "path": "CommentPopup/Popup/Close", "if": {"tappable": "CommentPopup/Popup/Close"}},
      {"after": 0.6, "action": "tap", "path": "Menu/CartoonsButton"},
      {"action": "wait-scene", "scene": "VelmoraScene", "timeout": 15},
      {"action": "wait-active", "path": ")" +
                                std::string(kCategories) + R"(/1", "tappable": true, "timeout": 30},
      {"after": 0.5, "action": "quit"}])";
  }

  std::vector<std::string> Args(const std::string& run) const {
    return {"--headless", "--fixed-dt", "0.02", "--seed", "7", "--clock", "2024-03-20T08:00:00Z", "--hosts",
            (server.dir() / "roles.json").string(), "--script", script.string(), "--events",
            (folder.path() / (run + "-events.jsonl")).string(), "--data-dir", data.string(), "--log",
            (folder.path() / (run + "-log.txt")).string(), "--quit-after", "120"};
  }

  // Every file the player left: prefs whole and readable, the game-data cache a whole document, pictures
  // whole pictures. Returns the saved values that a run never removes: the first-open date and the ids of
  // the server messages shown.
  std::string CheckFiles() {
    engine::LogCapture log;
    testing_support::EngineHarness h(data, {});
    EXPECT_FALSE(log.Contains("damaged")) << "the prefs file was not whole";
    const std::string saved = engine::Prefs::GetString("first_open_date") + "/" + engine::Prefs::GetString("MessageIds");
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(data, ec)) {
      const std::string name = e.path().filename().string();
      if (name.ends_with(".tmp")) continue;  // a write cut short; the next writer removes it
      if (name == "GameDataJson.txt") {
        const std::optional<std::string> text = velmora::ReadGameDataCache();
        EXPECT_TRUE(text) << "the game-data cache is not UTF-16 text";
        if (!text) continue;
        boost::system::error_code jec;
        boost::json::parse(*text, jec);
        EXPECT_FALSE(jec) << "the game-data cache is not a whole document";
      } else if (name.ends_with(".png") || name.ends_with(".jpg")) {
        const std::optional<std::string> bytes = engine::ReadDataFile(e.path(), 16u << 20);
        EXPECT_TRUE(bytes && engine::Texture::Decode(*bytes)) << name << " is not a whole picture";
      }
    }
    return saved;
  }

  testing_support::TempFolder folder;
  fs::path data = folder.path() / "data";
  fs::path script;
  server_tests::ServerProcess server;
};

TEST_F(PlayerKill, EveryFileStaysWholeAndTheNextStartReachesTheCatalogue) {
  // One whole run first: how long a start to the catalogue takes here.
  const auto t0 = std::chrono::steady_clock::now();
  {
    ChildProcess first(STORYBOOK_BINARY, Args("first"), folder.path());
    ASSERT_EQ(first.Wait(std::chrono::seconds(120)), 0) << first.err();
  }
  const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
  std::string saved = CheckFiles();
  ASSERT_EQ(saved, "20240320/12") << "what the first run saved";
  // Each later start must rewrite the game data and the icons, so clear them before some of the runs.
  std::mt19937 random(20240320);
  std::uniform_int_distribution<long long> at(0, whole.count());
  int killed = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    if (kill % 2 == 0) {
      std::error_code ec;
      for (const auto& e : fs::directory_iterator(data, ec))
        if (e.path().filename() != "prefs.json") fs::remove(e.path(), ec);
    }
    ChildProcess player(STORYBOOK_BINARY, Args("kill" + std::to_string(kill)), folder.path());
    ASSERT_TRUE(player.started());
    std::this_thread::sleep_for(std::chrono::microseconds(at(random)));
    player.Signal(SIGKILL);
    killed += !player.Wait(std::chrono::seconds(30)).has_value();
    // The ids of shown messages only grow (a later run shows the next one-time message).
    const std::string now = CheckFiles();
    EXPECT_TRUE(now.starts_with(saved)) << "a value saved before was lost: " << saved << " then " << now;
    saved = now;
    if (::testing::Test::HasFailure()) return;
  }
  // The next start reads all of it and walks to the catalogue.
  ChildProcess last(STORYBOOK_BINARY, Args("last"), folder.path());
  EXPECT_EQ(last.Wait(std::chrono::seconds(120)), 0) << last.err();
  EXPECT_EQ(CheckFiles(), saved);
  EXPECT_TRUE(fs::exists(data / "GameDataJson.txt"));
  std::printf("%d of %d players killed mid-run (a whole run took %lld ms)\n", killed, kKills,
              static_cast<long long>(whole.count() / 1000));
}

}  // namespace
