// The player in its window on a private X display, with the real Chromium, used as a person would: the
// mouse as the finger, keys pressed in the focused window, and the X server's list of windows as what is on
// the screen. Without Xvfb or Chromium the tests skip.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "tests/server/ServerProcess.h"
#include "tests/support/TiedProcess.h"
#include "tests/support/XServer.h"

namespace {

namespace fs = std::filesystem;
using testing_support::XWindow;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280, kHeight = 800;
const std::string kItem = "VelmoraMenu/MenuCanvas/CategoriesAndGamesUI/DownUI/CategoriesScrollView/Viewport/Content/128";

// From the hub straight to a game item, opened three times: each time the page ends (however it ends) the
// item can be tapped again. The test acts while the script waits.
std::string Script() {
  std::ostringstream s;
  s << R"([
  {"action": "wait-active", "path": "VelmoraMenu/MenuCanvas/GradeUI/Scroll View/Viewport/Content/1", "tappable": true, "timeout": 120},
  {"action": "tap", "path": "VelmoraMenu/MenuCanvas/GradeUI/Scroll View/Viewport/Content/1"})";
  for (int i = 1; i <= 3; ++i)
    s << R"(,
  {"action": "wait-active", "path": ")" << kItem << R"(", "tappable": true, "timeout": 600},
  {"after": 0.5, "action": "tap", "path": ")" << kItem << R"("},
  {"action": "wait-browser", "contains": "/games/", "timeout": 120},
  {"action": "log", "text": "display test: page )" << i << R"( shown"},
  {"after": 0.5, "action": "wait-active", "path": ")" << kItem << R"(", "tappable": true, "timeout": 600},
  {"action": "log", "text": "display test: page )" << i << R"( ended"})";
  s << R"(,
  {"action": "quit"}
])";
  return s.str();
}

bool IsBrowser(const XWindow& w) { return w.wmClass.find("hromium") != std::string::npos; }
bool IsPlayer(const XWindow& w) { return w.title == "Storybook"; }

class PlayerOnDisplay : public testing::Test {
 protected:
  void SetUp() override {
    x_ = testing_support::XServer::Start(kWidth, kHeight);
    if (!x_) GTEST_SKIP() << "Xvfb or openbox is missing (scripts/install-deps.sh)";
    if (access("/usr/lib/chromium/chromium", X_OK) != 0 && access("/usr/bin/chromium", X_OK) != 0)
      GTEST_SKIP() << "Chromium is missing (scripts/install-deps.sh)";
    ASSERT_TRUE(server_.Start());
    dir_ = server_.dir() / "player";
    fs::create_directories(dir_ / "data");
    std::ofstream(dir_ / "script.json") << Script();
    std::ofstream(dir_ / "roles.json") << RolesJson();
    testing_support::TiedOutput out;
    out.stdoutPath = (dir_ / "player.log").string();
    player_ = testing_support::SpawnTied(
        {STORYBOOK_BINARY, "--hosts", (dir_ / "roles.json").string(), "--data-dir", (dir_ / "data").string(),
         "--start-scene", "VelmoraScene", "--script", (dir_ / "script.json").string()},
        {"DISPLAY=" + x_->display()}, out);
    ASSERT_GT(player_, 0);
  }
  void TearDown() override {
    // Asked to end first, so it ends as a person closing it would (its browser and run folders go with it).
    if (player_ > 0 && kill(player_, SIGTERM) == 0)
      Until([&] { return waitpid(player_, nullptr, WNOHANG) == player_ && (player_ = -1, true); }, 15);
    testing_support::EndTied(player_);
    x_.reset();
  }

  std::string RolesJson() const {
    std::string json = "{";
    for (const auto& [role, base] : server_.roles()) json += (json.size() > 1 ? "," : "") + ("\"" + role + "\":\"" + base + "\"");
    return json + "}";
  }
  std::string Log() const { return server_tests::ReadFile(dir_ / "player.log"); }
  bool Until(const std::function<bool()>& done, double seconds = 90) const {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return done();
  }
  bool LogSays(const std::string& text, double seconds = 90) const {
    return Until([&] { return Log().find(text) != std::string::npos; }, seconds);
  }
  std::vector<XWindow> Browsers() const {
    std::vector<XWindow> found;
    for (const XWindow& w : x_->TopLevelWindows())
      if (IsBrowser(w)) found.push_back(w);
    return found;
  }
  // The page's one locked window covers the screen, and besides it only the player's window exists.
  void ExpectOnlyThePlayerAndTheLockedPage(const std::string& when) const {
    const std::vector<XWindow> windows = x_->TopLevelWindows();
    int players = 0, browsers = 0;
    for (const XWindow& w : windows) {
      if (IsPlayer(w)) ++players;
      else if (IsBrowser(w)) {
        ++browsers;
        EXPECT_EQ(w.x, 0) << when;
        EXPECT_EQ(w.y, 0) << when;
        EXPECT_EQ(w.width, kWidth) << when;
        EXPECT_EQ(w.height, kHeight) << when;
      } else {
        ADD_FAILURE() << when << ": a window that should not be there: \"" << w.title << "\" (" << w.wmClass << ")";
      }
    }
    EXPECT_EQ(players, 1) << when;
    EXPECT_EQ(browsers, 1) << when;
  }
  void Picture(const std::string& name) const {
    fs::create_directories(STORYBOOK_PICTURES);
    x_->Screenshot((fs::path(STORYBOOK_PICTURES) / name).string());
  }
  // Waits for the page's window to show and to have drawn.
  void PageShown(int n) {
    ASSERT_TRUE(LogSays("display test: page " + std::to_string(n) + " shown")) << Log();
    ASSERT_TRUE(Until([&] { return Browsers().size() == 1; }, 60)) << "the page's window did not show";
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  }
  void PageEnds(int n) {
    ASSERT_TRUE(LogSays("display test: page " + std::to_string(n) + " ended", 60)) << Log();
    EXPECT_TRUE(Until([&] { return Browsers().empty(); }, 20)) << "the page's window stayed";
  }

  std::unique_ptr<testing_support::XServer> x_;
  server_tests::ServerProcess server_;
  fs::path dir_;
  pid_t player_ = -1;
};

TEST_F(PlayerOnDisplay, OnlyThePlayerAndThePagesLockedWindowShowAndNoKeyOpensABrowser) {
  ASSERT_TRUE(LogSays("display test: page 1 shown")) << Log();
  EXPECT_TRUE(Browsers().empty() || Browsers().size() == 1) << "no start-up window beside the page";
  PageShown(1);
  ExpectOnlyThePlayerAndTheLockedPage("the page open");
  Picture("window-locked-page.png");
  // Leaving full screen, and the browser's shortcuts to new windows, tabs and its address bar.
  for (const char* key : {"F11", "ctrl+n", "ctrl+t", "ctrl+l", "ctrl+j", "ctrl+h"}) {
    x_->Key(key);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  ExpectOnlyThePlayerAndTheLockedPage("after F11 and the browser's shortcuts");
  Picture("window-after-shortcuts.png");
  // Escape is the back key: the app closes the page through its runner, and the menu is back.
  x_->Key("Escape");
  PageEnds(1);
  EXPECT_NE(Log().find("In-app browser closed"), std::string::npos);
}

TEST_F(PlayerOnDisplay, AClosedBrowserWindowIsStartedAgainAndThePagesCloseControlWorks) {
  PageShown(1);
  // The user closes the page's window: the page ends, and the next page starts the browser again.
  const std::vector<XWindow> shown = Browsers();
  ASSERT_EQ(shown.size(), 1u);
  x_->Key("alt+F4");
  PageEnds(1);
  Picture("window-menu-after-close.png");
  PageShown(2);
  ExpectOnlyThePlayerAndTheLockedPage("the page opened again");
  // The page's own close control ("بستن", top left of the right-to-left page), tapped with the mouse.
  x_->Click(50, 24);
  PageEnds(2);
  PageShown(3);
  x_->Key("Escape");
  PageEnds(3);
  EXPECT_TRUE(Until([&] { return Log().find("Browser: starting") != std::string::npos; }, 1));
}

}  // namespace
