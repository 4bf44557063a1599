// The web-game runner: the reference date, the promotion banner around a page and its gap, the browser's
// reports, and the cached promotion sounds.
#include <chrono>
#include <climits>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

#include "appstate/PrefsKeys.h"
#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/time/Time.h"
#include "hub/CacheFiles.h"
#include "hub/GameplayController.h"
#include "platform/browser/BrowserOptions.h"
#include "tests/hub/MenuFixture.h"

namespace {

using namespace menu_test;
using engine::ScriptedAnswer;

// Opens pages through the menu scene's runner and reads the outcome from a scripted browser, the
// network's requests, analytics and the scene's nodes. Opening checks the address, may show a
// promotion banner, and hands the page to the browser only in a later frame; closing may show a
// banner again. Both banners use up the same promotion state in the menu, so a test of the end
// banner readies the promotion after the page has opened, or sets the state again. Time moves only
// by stepping frames, so checks on the page come after enough of them.
class Runner : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    AnswerHub(Document({It(1, {3}, {1})}));
    ASSERT_TRUE(StartMenu());
    StepFrames(2);
  }
  velmora::GameplayController& runner() { return *scene.runner; }
  // A ready promotion with the given gap and durations.
  void ReadyPromotion(int wait, int durationStart, int durationEnd) {
    menu().SelectedAD.id = 9;
    menu().SelectedAD.icon = "promo.jpg";
    menu().SelectedAD.wait = wait;
    menu().SelectedAD.duration_start = durationStart;
    menu().SelectedAD.duration_end = durationEnd;
    // State 2 lets the banner show. Showing it puts the state back to 0, and 3 stands for a
    // promotion that failed to load.
    menu().adLoadState = 2;
    // The chooser only counts its calls and loads nothing, so the state a test finds afterwards is
    // the one the banner left.
    menu().promotionChooser = [this] { ++picks; };
  }
  int Now() const { return static_cast<int>(engine::Time::unscaledTime()); }
  bool BannerShown() { return Shown("AdsCanvas/Panel/Full"); }
  // Matches the id and icon that ReadyPromotion sets, so the two must change together. Each
  // matching request adds 1.
  int ShowEvents() const {
    int n = 0;
    for (const auto& r : net->requests()) n += r.request.url.find("/ads/showevent/9/promo.jpg") != std::string::npos;
    return n;
  }
  int picks = 0;
};

TEST_F(Runner, EveryAddressEndsWithTheStoredFirstOpenDate) {
  engine::Prefs::SetString(velmora::prefs_keys::kFirstOpenDate, "20230105");
  runner().OpenHtmlGame("http://play.test/g?a=1");
  StepFrames(2);
  ASSERT_EQ(browser->openings.size(), 1u);
  EXPECT_EQ(browser->openings[0].address, "http://play.test/g?a=1&reference_id=20230105");
}

TEST_F(Runner, WithoutAStoredDateTodayInTheFixedZoneIsUsed) {
  engine::Prefs::DeleteKey(velmora::prefs_keys::kFirstOpenDate);
  // 21:00 UTC on the 4th is already the 5th at UTC+3:30.
  velmora::ValuesPasser::utcClock = [] { return std::chrono::sys_days{std::chrono::year{2023} / 1 / 4} + std::chrono::hours{21}; };
  runner().OpenHtmlGame("http://play.test/g");
  StepFrames(2);
  ASSERT_EQ(browser->openings.size(), 1u);
  // 21:00 plus 3:30 is 00:30 on the 5th. The date is joined with an ampersand even though this
  // address has no question mark.
  EXPECT_EQ(browser->openings[0].address, "http://play.test/g&reference_id=20230105");
}

TEST_F(Runner, ThePageOpensFullScreenWithTheRunnersOptions) {
  runner().OpenHtmlGame("http://play.test/g");
  EXPECT_TRUE(Shown("MenuCanvas/Loader"));
  StepFrames(2);
  ASSERT_EQ(browser->openings.size(), 1u);
  const platform::BrowserOptions& o = browser->openings[0].options;
  // The page gets exactly what PageOptions returns; the checks below pin its values, so a change
  // inside PageOptions fails here too.
  EXPECT_EQ(o, velmora::GameplayController::PageOptions());
  EXPECT_EQ(o.insets, (platform::BrowserInsets{0, 0, 0, 0}));
  EXPECT_TRUE(o.hideTopBar);
  EXPECT_TRUE(o.backKeyToApp);
  EXPECT_TRUE(o.allowMixedContent);
  EXPECT_TRUE(o.hideDefaultSpinner);
  EXPECT_FALSE(o.pinchAndZoom);
  EXPECT_FALSE(o.showUrlAsTitle);
  EXPECT_FALSE(o.backButtonText.has_value());
  EXPECT_EQ(o.barBackgroundColor, "#00ffffff");
  EXPECT_EQ(o.loadingIndicatorColor, "#00ffffff");
  EXPECT_FALSE(o.titleFontSize.has_value());
}

struct GapCase {
  std::string name;
  int sinceLastShowing;  // seconds; 0 for never shown
  bool shown;
  // GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
  friend void PrintTo(const GapCase& c, std::ostream* os) { *os << c.name; }
};

class BannerGap : public Runner, public testing::WithParamInterface<GapCase> {};

TEST_P(BannerGap, TheStartBannerWaitsForThePromotionsGap) {
  RunFor(70.0);  // the app has run long enough for any gap
  ReadyPromotion(60, 1, 1);
  if (GetParam().sinceLastShowing > 0) menu().AdsOpenTime = Now() - GetParam().sinceLastShowing;
  // Read after the line above may have moved it, so a banner held back must leave exactly this
  // value.
  const int before = menu().AdsOpenTime;
  runner().OpenHtmlGame("http://play.test/g");
  EXPECT_EQ(BannerShown(), GetParam().shown);
  // A banner held back by the gap keeps its promotion ready at 2 and picks no new one, so it can
  // still show later.
  EXPECT_EQ(menu().adLoadState, GetParam().shown ? 0 : 2);
  EXPECT_EQ(menu().AdsOpenTime, GetParam().shown ? Now() : before);
  EXPECT_EQ(picks, GetParam().shown ? 1 : 0);
  EXPECT_EQ(ShowEvents(), GetParam().shown ? 1 : 0);
}

// The gap must be exceeded, not just reached: with a wait of 60, a showing 60 seconds ago still
// blocks the banner and one 61 seconds ago does not.
INSTANTIATE_TEST_SUITE_P(Gaps, BannerGap,
                         testing::Values(GapCase{"NeverShown", 0, true}, GapCase{"ThirtySecondsAgo", 30, false},
                                         GapCase{"SixtySecondsAgo", 60, false}, GapCase{"SixtyOneSecondsAgo", 61, true}),
                         ByName());

TEST_F(Runner, TheBannerStaysForTheStartDurationThenThePageOpens) {
  ReadyPromotion(60, 2, 0);
  runner().OpenHtmlGame("http://play.test/g");
  EXPECT_TRUE(BannerShown());
  // 1.9 seconds falls short of the 2 second duration and the next 0.2 carries the clock to 2.1,
  // leaving room for the length of a frame on both sides.
  RunFor(1.9);
  EXPECT_TRUE(browser->openings.empty());
  EXPECT_TRUE(BannerShown());
  RunFor(0.2);
  EXPECT_EQ(browser->openings.size(), 1u);
  EXPECT_FALSE(BannerShown());
}

TEST_F(Runner, AZeroStartDurationOpensThePageOneFrameLater) {
  // Even with no duration the page does not open inside the call: the banner is up for the rest of
  // this frame and goes in the next.
  ReadyPromotion(60, 0, 0);
  runner().OpenHtmlGame("http://play.test/g");
  EXPECT_TRUE(BannerShown());
  EXPECT_TRUE(browser->openings.empty());
  Step();
  EXPECT_EQ(browser->openings.size(), 1u);
  EXPECT_FALSE(BannerShown());
}

TEST_F(Runner, AFailedPromotionIsNotShownButANewOneIsPicked) {
  ReadyPromotion(60, 1, 1);
  // Replaces the ready state set just above. No show event may be sent for a picture that never
  // appeared, yet the pick still runs so a later banner has a promotion.
  menu().adLoadState = 3;
  runner().OpenHtmlGame("http://play.test/g");
  EXPECT_FALSE(BannerShown());
  EXPECT_EQ(picks, 1);
  EXPECT_EQ(ShowEvents(), 0);
}

TEST_F(Runner, ClosingThePageShowsTheEndBannerForItsDuration) {
  // No promotion is ready yet, so the page opens without a start banner that would use it up
  // before the closing.
  runner().OpenHtmlGame("http://play.test/g");
  StepFrames(2);
  ASSERT_TRUE(browser->isOpen());
  RunFor(70.0);
  ReadyPromotion(60, 1, 3);
  // Turned away from landscape on purpose, so that finding LandscapeLeft later proves the closing
  // set it.
  engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
  browser->UserCloses();
  EXPECT_FALSE(BannerShown()) << "the closed notice comes in a later frame";
  Step();
  EXPECT_TRUE(BannerShown());
  EXPECT_FALSE(Shown("MenuCanvas/Loader"));
  EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::LandscapeLeft);
  EXPECT_EQ(picks, 1);
  EXPECT_EQ(menu().adLoadState, 0);
  RunFor(2.9);
  EXPECT_TRUE(BannerShown());
  RunFor(0.2);
  EXPECT_FALSE(BannerShown());
}

TEST_F(Runner, ACartoonFromAnotherSceneWaitsTwoSecondsAndTheCatalogueFollowsItsClosing) {
  ReadyPromotion(60, 1, 0);
  // A waiting address in instanceUrl marks a cartoon asked for from another scene. Such an opening
  // waits two seconds before its banner.
  velmora::ValuesPasser::instanceUrl = std::string("http://toons.test/tv/3");
  velmora::ValuesPasser::LastAnimClick = 3;
  runner().OpenHtmlGame("http://toons.test/tv/3");
  EXPECT_TRUE(Shown("MenuCanvas/Loader"));
  EXPECT_FALSE(BannerShown());
  RunFor(1.95);
  EXPECT_FALSE(BannerShown());
  // The clock is now at 2.05 seconds, past the wait. The banner's own 1 second starts only here,
  // so the page opens at about 3 seconds and not at 1.
  RunFor(0.1);
  EXPECT_TRUE(BannerShown());
  EXPECT_TRUE(browser->openings.empty());
  RunFor(1.0);
  ASSERT_EQ(browser->openings.size(), 1u);

  // The menu's start has already counted one read, so only a higher count shows that closing the
  // cartoon took the catalogue again.
  const int readsBefore = analytics->Count("GetJsonData_success");
  browser->UserCloses();
  StepFrames(2);
  // Both marks are cleared, or the next page opened would be taken for the same waiting cartoon.
  EXPECT_TRUE(velmora::ValuesPasser::instanceUrl->empty());
  EXPECT_EQ(velmora::ValuesPasser::LastAnimClick, 0);
  ASSERT_TRUE(RunUntil([&] { return analytics->Count("GetJsonData_success") > readsBefore; }, 2.0));
  StepFrames(1);
  EXPECT_EQ(Children(kCategoryContent), (std::vector<std::string>{"3", "5"}));
  EXPECT_FALSE(Shown("MenuCanvas/LoadingUI"));
}

// Milliseconds sent for seconds: 3000 would keep the loader up for 50 minutes.
TEST_F(Runner, TheServersBannerDurationsAreHeldToThirtySeconds) {
  // A wait of 0 keeps the gap from blocking the end banner, which comes only about 30 seconds
  // after the start one.
  ReadyPromotion(0, 3000, 3000);
  engine::LogCapture log;
  runner().OpenHtmlGame("http://play.test/g");
  EXPECT_TRUE(BannerShown());
  RunFor(29.9);
  EXPECT_TRUE(browser->openings.empty());
  RunFor(0.2);
  ASSERT_EQ(browser->openings.size(), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "duration_start of 3000 s is held to 30 s"));

  // The start banner left the state at 0 and the chooser loads nothing, so the end banner needs it
  // set to ready again.
  menu().adLoadState = 2;
  browser->UserCloses();
  Step();
  ASSERT_TRUE(BannerShown());
  RunFor(29.9);
  EXPECT_TRUE(BannerShown());
  RunFor(0.2);
  EXPECT_FALSE(BannerShown());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "duration_end of 3000 s is held to 30 s"));
}

// The range is 0 to 30 with both ends kept: 30 stays 30, 31 becomes 30 and -5 becomes 0. The
// integer limits must end at the same bounds without wrapping.
TEST(BannerSeconds, ValuesOutsideTheRangeAreHeldToItsEnds) {
  for (const auto& [given, held] : std::vector<std::pair<int32_t, int32_t>>{
           {-5, 0}, {0, 0}, {3, 3}, {30, 30}, {31, 30}, {3000, 30}, {INT32_MIN, 0}, {INT32_MAX, 30}})
    EXPECT_EQ(velmora::GameplayController::BannerSeconds(given, "duration_start"), held) << given;
}

// Only web pages open in the in-app browser; any other address is the failure screen, logged, and a
// cartoon asked for with it ends there.
TEST_F(Runner, OnlyHttpAndHttpsAddressesOpen) {
  // The near misses matter most: httpx shows that starting with the letters http is not enough,
  // and an address without a scheme is refused rather than completed.
  for (const std::string address : {"file:///etc/passwd", "javascript:alert(1)", "chrome://settings", "ftp://play.test/g",
                                    "//play.test/g", "play.test/g", "", "httpx://play.test/g"}) {
    SCOPED_TRACE(address);
    // Hidden again for each address, or the failure screen left by the one before would pass the
    // check.
    Node("MenuCanvas/FailUI").SetActive(false);
    velmora::ValuesPasser::instanceUrl = std::string("pending");
    velmora::ValuesPasser::LastAnimClick = 3;
    engine::LogCapture log;
    runner().OpenHtmlGame(address);
    // Longer than the two second wait of a cartoon from another scene, so a page that opened late
    // would be caught.
    RunFor(2.5);
    EXPECT_TRUE(browser->openings.empty());
    EXPECT_TRUE(Shown("MenuCanvas/FailUI"));
    EXPECT_TRUE(velmora::ValuesPasser::instanceUrl->empty());
    EXPECT_EQ(velmora::ValuesPasser::LastAnimClick, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "not an http or https address"));
  }
  Node("MenuCanvas/FailUI").SetActive(false);
  for (const std::string address : {"HTTPS://play.test/g", "http://play.test/g"}) {
    runner().OpenHtmlGame(address);
    StepFrames(2);
    ASSERT_FALSE(browser->openings.empty()) << address;
    // rfind with position 0 tests for a prefix, since the reference date follows the address. The
    // upper-case scheme is accepted and passed on as written.
    EXPECT_EQ(browser->openings.back().address.rfind(address, 0), 0u);
  }
  EXPECT_FALSE(Shown("MenuCanvas/FailUI"));
}

TEST_F(Runner, TheBackKeyIsIgnoredWhileTheLoadingOverlayIsUp) {
  runner().OpenHtmlGame("http://play.test/g");
  StepFrames(2);
  menu().SetLoadingOverlay(true);
  browser->PressBackKey();
  // The browser reports in a later frame, so these steps give a wrongly accepted key time to close
  // the page.
  StepFrames(2);
  EXPECT_TRUE(browser->isOpen());
  EXPECT_TRUE(Shown("MenuCanvas/Loader"));

  menu().SetLoadingOverlay(false);
  engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
  browser->PressBackKey();
  Step();
  EXPECT_FALSE(browser->isOpen());
  EXPECT_FALSE(Shown("MenuCanvas/Loader"));
  EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::LandscapeLeft);
}

TEST_F(Runner, TheStartSoundPlaysFromTheCacheOnTheBannersSource) {
  const std::filesystem::path sound = std::filesystem::path(HTTP_TEST_FIXTURES) / "tone_tagged.mp3";
  // The cache is looked up by the bare file name in the persistent data folder, so the copy takes
  // the name that sound_start holds.
  std::filesystem::copy_file(sound, engine::Application::persistentDataPath() / "start.mp3");
  ReadyPromotion(60, 1, 1);
  menu().SelectedAD.sound_start = "start.mp3";
  runner().OpenHtmlGame("http://play.test/g");
  auto* source = Node("AdsCanvas/Panel/Full").GetComponent<engine::AudioSource>();
  ASSERT_TRUE(source->clip);
  EXPECT_EQ(source->clip->name(), "start.mp3");
  EXPECT_TRUE(source->isPlaying());

  // A sound that is not cached plays nothing.
  source->clip = nullptr;
  // The clip was cleared first; otherwise the start sound still on the source would hide whether
  // this call set anything.
  menu().StartRoutine(menu().PlaySound("missing.mp3"));
  EXPECT_EQ(source->clip, nullptr);
}

TEST_F(Runner, LoadMusicCachesASoundOnceAndKeepsNoFailedAnswer) {
  const std::string url = std::string(kToons) + "/storage/sound/";
  net->Answer(url + "ok.mp3", ScriptedAnswer::Ok("ID3 bytes"));
  net->Answer(url + "gone.mp3", ScriptedAnswer::Status(404, "not found"));
  net->Answer(url + "lost.mp3", ScriptedAnswer::ConnectionError("Cannot connect to destination host"));
  // The slash in the name is escaped in the request, and the file on disk takes the same escaped
  // name. With no separator left in it, the file lands in the data folder and not in its parent.
  net->Answer(url + "..%2Fescape.mp3", ScriptedAnswer::Ok("ID3 x"));
  for (const char* name : {"ok.mp3", "gone.mp3", "lost.mp3", "../escape.mp3"}) menu().LoadMusic(name);
  StepFrames(2);
  const std::filesystem::path data = engine::Application::persistentDataPath();
  EXPECT_EQ(engine::ReadDataFile(data / "ok.mp3", 100), "ID3 bytes");
  EXPECT_FALSE(std::filesystem::exists(data / "gone.mp3"));
  EXPECT_FALSE(std::filesystem::exists(data / "lost.mp3"));
  EXPECT_TRUE(std::filesystem::exists(data / "..%2Fescape.mp3"));
  EXPECT_FALSE(std::filesystem::exists(data.parent_path() / "escape.mp3"));

  menu().LoadMusic("ok.mp3");
  StepFrames(2);
  EXPECT_EQ(Requests(url + "ok.mp3"), 1) << "a cached sound is not fetched again";
  menu().LoadMusic("lost.mp3");
  StepFrames(2);
  EXPECT_EQ(Requests(url + "lost.mp3"), 2) << "a failed one is asked for again";
}

}  // namespace
