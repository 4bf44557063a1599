/*
 * Plays small generated clips on the mini TV and checks when its panel shows, when playback ends
 * and what stops it. The TV takes its clip from the list held by the cartoon manager, so MakeTv
 * builds the manager first and the TV after it. Playing needs real decoding, and the tests
 * therefore wait with StepUntilRealTime instead of advancing engine time alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "appstate/ValuesPasser.h"
#include "cartoons/TvVideoManager.h"
#include "engine/core/Log.h"
#include "engine/media/Resources.h"
#include "engine/video/VideoPlayer.h"
#include "tests/cartoons/GiftCartoonFixture.h"

using namespace engine;
using namespace cartoons_test;

namespace {

// A raw 4:2:0 clip FFmpeg reads as it is.
std::string WriteClip(const std::filesystem::path& folder, const char* name, int frames) {
  const auto path = folder / name;
  std::ofstream out(path, std::ios::binary);
  // 16 by 8 pixels at 25 frames a second: 10 frames last 0.4 s, 250 last 10 s.
  out << "YUV4MPEG2 W16 H8 F25:1 Ip A1:1 C420jpeg\n";
  // Each frame holds 128 bytes of brightness and 64 of colour, two planes of a quarter size each.
  // A wrong byte count would shift all following frames.
  for (int i = 0; i < frames; ++i) out << "FRAME\n" << std::string(16 * 8, '\x50') << std::string(16 * 8 / 2, '\x80');
  return path.string();
}

std::string TvJson(const std::string& url, int id, const std::string& link) {
  return R"({"tvtoons":[{"url":")" + url + R"(","link":")" + link + R"(","id":)" + std::to_string(id) + "}]}";
}

class MiniTv : public GiftCartoonTest {
 protected:
  testing_support::TempFolder assets;
  // Read when the fixture is constructed, before any SetUp. Saving it in SetUp would go wrong in
  // tests that call SetUp per case: the second call would store the temporary folder.
  std::filesystem::path assetsBefore = Resources::root();
  TvVideoManager* tv = nullptr;

  void SetUp() override {
    GiftCartoonTest::SetUp();
    Resources::SetRoot(assets.path());  // clips play only from the assets folder
  }
  void TearDown() override {
    GiftCartoonTest::TearDown();
    Resources::SetRoot(assetsBefore);
  }
  // A null `listed` sets no promotion at all. Otherwise the lambda keeps the bare pointer, so the
  // text must outlive the test, as string literals do.
  void MakeTv(const std::string& clip, const char* listed) {
    MakeManager(ToonsJson({"http://toons.test/play?id=201&c="}), TvJson(clip, 163, "http://toons.test/play?id=163"));
    if (listed) TvVideoManager::promotion = {.BannerScenesName = [listed] { return std::string(listed); }};
    tv = GameObject::Create("MiniTV")->AddComponent<TvVideoManager>();
    Step();
    ASSERT_EQ(TvVideoManager::instance.get().get(), tv);
  }
  VideoPlayer& player() { return *tv->player(); }
};

// The panel depends on the scene names in the '#'-joined text, playback does not: an unlisted
// scene or a missing promotion hides the panel while the clip runs to its end.
TEST_F(MiniTv, OneClipPlaysAndThePanelShowsOnlyInAListedScene) {
  struct Case {
    const char* what;
    const char* listed;  // null: no promotion runs
    bool shown;
  };
  for (const Case& c : {Case{"listed", "home#page2", true}, Case{"not listed", "home#VelmoraScene", false},
                        Case{"no promotion", nullptr, false}}) {
    SCOPED_TRACE(c.what);
    SetUp();
    MakeTv(WriteClip(assets.path(), "tv.y4m", 10), c.listed);
    tv->ShowVideo();
    // ShowVideo publishes the clip's id and link at once, before the player is prepared, so a
    // click can already use them.
    EXPECT_EQ(velmora::ValuesPasser::LastAnimClick.get(), 163);
    EXPECT_EQ(velmora::ValuesPasser::TvUrl.get(), "http://toons.test/play?id=163");
    ASSERT_TRUE(StepUntilRealTime([&] { return player().isPrepared(); }));
    EXPECT_EQ(tvPanel->activeSelf(), c.shown);
    EXPECT_TRUE(player().isPlaying()) << "it plays on even where it is not seen";
    ASSERT_TRUE(StepUntilRealTime([&] { return !player().isPlaying(); }));
    EXPECT_FALSE(tvPanel->activeSelf()) << "one clip, then the TV goes away";
    EXPECT_EQ(player().frame(), 0) << "stopped";
  }
}

TEST_F(MiniTv, AClipThatCannotBePlayedEndsTheTvWithALogLine) {
  std::ofstream(assets.path() / "broken.y4m") << "not a video";
  // Two different failures: a file in the assets folder that is no video, and a path outside that
  // folder.
  for (const std::string& clip : {(assets.path() / "broken.y4m").string(), std::string("/etc/hostname")}) {
    SCOPED_TRACE(clip);
    SetUp();
    LogCapture log;
    MakeTv(clip, "page2");
    // Switched on by hand; otherwise the panel would be off anyway and the check below would prove
    // nothing.
    tvPanel->SetActive(true);
    tv->ShowVideo();
    ASSERT_TRUE(StepUntilRealTime([&] { return log.Contains("Mini TV: the clip"); }));
    EXPECT_FALSE(tvPanel->activeSelf());
    EXPECT_FALSE(player().isPlaying());
  }
}

TEST_F(MiniTv, ClosingTheTvAndOpeningAGiftCartoonStopIt) {
  // Ten seconds of video, so the clip is unlikely to end by itself before it is stopped.
  MakeTv(WriteClip(assets.path(), "long.y4m", 250), "page2");
  tv->ShowVideo();
  ASSERT_TRUE(StepUntilRealTime([&] { return tvPanel->activeSelf(); }));
  tv->exit();
  EXPECT_EQ(Events("MiniTv_Closeclicked"), 1);
  EXPECT_FALSE(tvPanel->activeSelf());
  EXPECT_FALSE(player().isPlaying());

  tv->ShowVideo();
  ASSERT_TRUE(StepUntilRealTime([&] { return tvPanel->activeSelf(); }));
  // Opening a gift cartoon has to silence the TV without going through exit.
  m->showRewardVideo();
  StepFrames(2);
  EXPECT_FALSE(tvPanel->activeSelf());
  EXPECT_FALSE(player().isPlaying());
}

TEST_F(MiniTv, WithoutClipsShowVideoDoesNothing) {
  MakeManager(ToonsJson({}), R"({"tvtoons":[]})");
  tv = GameObject::Create("MiniTV")->AddComponent<TvVideoManager>();
  Step();
  // Starts after the TV's first step, so the expected line can only come from ShowVideo.
  LogCapture log;
  tv->ShowVideo();
  EXPECT_TRUE(log.Contains("Mini TV: no clip to play"));
  EXPECT_TRUE(player().url.empty());
}

}  // namespace
