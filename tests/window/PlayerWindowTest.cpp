// The player in its window on a 1366 x 768 screen with a window manager: the first window fits the screen with
// its title bar (and so the whole page with its next button) on it, keeps the frame's 16:10 shape, and comes
// back where it was left; a damaged remembered place is ignored with a log line. F11 fills the screen and
// gives the window back; M silences what the sound device gets and gives it back.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "tests/support/XServer.h"
#include "window/Placement.h"

namespace {

namespace fs = std::filesystem;
using testing_support::XServer;
using testing_support::XWindow;

constexpr int kScreenW = 1366, kScreenH = 768;

std::string Slurp(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// What the window manager adds around a window (_NET_FRAME_EXTENTS: left, right, top, bottom).
std::optional<window::Borders> FrameExtents(const XServer& x, unsigned long id, const fs::path& scratch) {
  const fs::path out = scratch / "extents.txt";
  const std::string command = "DISPLAY=" + x.display() + " xprop -id " + std::to_string(id) + " _NET_FRAME_EXTENTS > " +
                              out.string() + " 2>&1";
  if (std::system(command.c_str()) != 0) return std::nullopt;
  window::Borders b;
  const std::string text = Slurp(out);
  const auto at = text.find('=');
  if (at == std::string::npos ||
      std::sscanf(text.c_str() + at + 1, " %d, %d, %d, %d", &b.left, &b.right, &b.top, &b.bottom) != 4)
    return std::nullopt;
  return b;
}

class PlayerWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    x = XServer::Start(kScreenW, kScreenH);
    if (!x) GTEST_SKIP() << "no Xvfb or window manager";
    scratch = fs::temp_directory_path() / ("storybook-window-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch / "data");
    std::ofstream(scratch / "settings.json") << R"({"browser.standIn": true})";
  }
  void TearDown() override {
    Stop();
    x.reset();
    std::error_code ec;
    fs::remove_all(scratch, ec);
  }

  void Start(const std::string& log, std::vector<std::string> more = {}, std::string audio = "SDL_AUDIODRIVER=dummy") {
    std::vector<std::string> args = {STORYBOOK_BINARY, "--assets", STORYBOOK_ASSETS, "--data-dir", (scratch / "data").string(),
                                     "--settings", (scratch / "settings.json").string(), "--log", (scratch / log).string()};
    args.insert(args.end(), more.begin(), more.end());
    player = testing_support::SpawnTied(
        args,
        // SDL's X11 start-up leaks in D-Bus and in modules it unloads, outside this code: the leak check of
        // the player's own code is in its headless and offscreen tests.
        {"DISPLAY=" + x->display(), audio, "SDL_DISKAUDIOFILE=" + (scratch / "sound.raw").string(),
         "ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_GT(player, 0);
  }
  // Ends the player as a person's SIGTERM would (its prefs and window place saved); its exit status.
  int Stop() {
    const int status = testing_support::EndChild(player, 20000);
    player = -1;
    return status;
  }

  // The player's window once it has stayed in one place for a moment (the window manager and the player's own
  // placement have settled), within 60 s.
  std::optional<XWindow> SettledWindow() {
    std::optional<XWindow> last;
    int steady = 0;
    for (int i = 0; i < 600 && steady < 15; ++i) {
      std::optional<XWindow> now;
      for (const XWindow& w : x->TopLevelWindows())
        if (w.title == "Storybook") now = w;
      const bool same = now && last && now->x == last->x && now->y == last->y && now->width == last->width &&
                        now->height == last->height;
      steady = same ? steady + 1 : 0;
      last = now;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return steady >= 15 ? last : std::nullopt;
  }

  std::unique_ptr<XServer> x;
  fs::path scratch;
  int player = -1;
};

// A virtual display's renderer claims vsync without waiting for anything: the frames still follow the frame
// rate instead of running back to back on a whole core.
TEST_F(PlayerWindow, FramesFollowTheFrameRateSettingWhereVsyncDoesNotWait) {
  std::ofstream(scratch / "settings.json", std::ios::trunc) << R"({"browser.standIn": true, "player.frameRate": 20})";
  Start("rate.log", {"--quit-after", "3"});
  EXPECT_EQ(testing_support::WaitChild(player, 60000), 0);
  player = -1;
  const std::string log = Slurp(scratch / "rate.log");
  int frames = -1;
  const auto at = log.find("Ended at frame ");
  ASSERT_NE(at, std::string::npos) << log;
  std::sscanf(log.c_str() + at, "Ended at frame %d", &frames);
  // 3 s of game time at 20 frames per second (the first frames' long steps are cut short by the engine).
  EXPECT_GE(frames, 30) << log;
  EXPECT_LE(frames, 75) << log;
}

TEST_F(PlayerWindow, TheFirstWindowFitsTheScreenAndComesBackWhereItWasLeft) {
  Start("first.log");
  const std::optional<XWindow> first = SettledWindow();
  ASSERT_TRUE(first) << Slurp(scratch / "first.log");
  const std::optional<window::Borders> b = FrameExtents(*x, first->id, scratch);
  ASSERT_TRUE(b);
  EXPECT_GT(b->top, 0) << "the window manager adds a title bar";
  const window::Box outer{first->x - b->left, first->y - b->top, first->width + b->left + b->right,
                          first->height + b->top + b->bottom};
  EXPECT_TRUE((window::Box{0, 0, kScreenW, kScreenH}.Contains(outer)))
      << "title bar and frame on screen: " << outer.x << "," << outer.y << " " << outer.width << "x" << outer.height;
  EXPECT_NEAR(static_cast<double>(first->width) / first->height, 1.6, 0.005);
  EXPECT_GE(first->height, kScreenH - b->top - b->bottom - 1) << "as large as the screen allows";

  // Moved and sized by the person, then closed: the next run opens there.
  const std::string id = std::to_string(first->id);
  ASSERT_EQ(std::system(("DISPLAY=" + x->display() + " xdotool windowsize " + id + " 800 500 windowmove " + id + " 200 150").c_str()), 0);
  std::optional<XWindow> moved = SettledWindow();
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->width, 800);
  EXPECT_EQ(moved->height, 500);
  EXPECT_EQ(Stop(), 0) << Slurp(scratch / "first.log");
  std::string error;
  const std::optional<window::Box> kept = window::ReadRememberedWindow(Slurp(scratch / "data" / "window.json"), &error);
  ASSERT_TRUE(kept) << error;
  EXPECT_EQ(*kept, (window::Box{moved->x, moved->y, 800, 500}));

  Start("second.log");
  const std::optional<XWindow> again = SettledWindow();
  ASSERT_TRUE(again) << Slurp(scratch / "second.log");
  EXPECT_EQ((window::Box{again->x, again->y, again->width, again->height}), *kept) << Slurp(scratch / "second.log");
  EXPECT_EQ(Stop(), 0);

  // A damaged file: ignored with a line saying so, and the window fitted as on a first run.
  std::ofstream(scratch / "data" / "window.json", std::ios::trunc) << "{\"x\": 10, \"y\": ";
  Start("third.log");
  const std::optional<XWindow> fitted = SettledWindow();
  ASSERT_TRUE(fitted);
  EXPECT_EQ((window::Box{fitted->x, fitted->y, fitted->width, fitted->height}),
            (window::Box{first->x, first->y, first->width, first->height}));
  EXPECT_EQ(Stop(), 0);
  EXPECT_NE(Slurp(scratch / "third.log").find("ignoring the remembered place"), std::string::npos) << Slurp(scratch / "third.log");
}

// Whether the sound device got anything but silence between two byte offsets of its output file.
bool Sounding(const fs::path& file, std::uintmax_t from, std::uintmax_t to) {
  const std::string bytes = Slurp(file);
  to = std::min<std::uintmax_t>(to, bytes.size());
  for (std::uintmax_t k = from; k < to; ++k)
    if (bytes[k] != 0) return true;
  return false;
}

TEST_F(PlayerWindow, F11FillsTheScreenAndGivesTheWindowBackAndMSilencesTheSound) {
  // The disk driver writes what the device plays, in real time, to a file.
  Start("keys.log", {}, "SDL_AUDIODRIVER=disk");
  const std::optional<XWindow> windowed = SettledWindow();
  ASSERT_TRUE(windowed) << Slurp(scratch / "keys.log");
  auto box = [](const XWindow& w) { return window::Box{w.x, w.y, w.width, w.height}; };

  x->Key("F11");
  const std::optional<XWindow> full = SettledWindow();
  ASSERT_TRUE(full);
  EXPECT_EQ(box(*full), (window::Box{0, 0, kScreenW, kScreenH})) << Slurp(scratch / "keys.log");
  x->Key("F11");
  const std::optional<XWindow> back = SettledWindow();
  ASSERT_TRUE(back);
  EXPECT_EQ(box(*back), box(*windowed)) << Slurp(scratch / "keys.log");
  const std::string log = Slurp(scratch / "keys.log");
  EXPECT_NE(log.find("Window: full screen"), std::string::npos) << log;
  EXPECT_NE(log.find("Window: back to a window"), std::string::npos) << log;

  // The start menu's tune and voice, then silence a moment after M (the next frame and device buffer), and
  // sound again after a second M.
  const fs::path sound = scratch / "sound.raw";
  auto size = [&] { return fs::exists(sound) ? fs::file_size(sound) : 0; };
  auto soundingFor = [&](double seconds) {
    const auto from = size();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    return Sounding(sound, from, size());
  };
  ASSERT_TRUE(soundingFor(1.0)) << "the start menu plays its tune";
  x->Key("m");
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  EXPECT_FALSE(soundingFor(1.5)) << "M silences every channel";
  x->Key("m");
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  EXPECT_TRUE(soundingFor(1.5)) << "a second M gives the sound back";
  EXPECT_EQ(Stop(), 0) << Slurp(scratch / "keys.log");
}

}  // namespace
