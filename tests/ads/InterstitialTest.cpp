/*
 * Checks on which scene changes an interstitial is due, first through the two schedule functions
 * alone and then through a running mediator. One table of periods feeds both, so the arithmetic
 * and its use during real scene changes cannot drift apart. The mediator keeps separate static
 * counters for videos and full-screen ads, and the remaining tests show what advances, stops and
 * resets them.
 */
#include <string>
#include <vector>

#include "ads/InterstitialSchedule.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "tests/ads/AdsFixture.h"

namespace ads_test {
namespace {

// The field n is the video period and rate is the full-screen period, both counted in scene
// changes. A new case must list every firing within 32 changes, because the lists are compared
// whole.
struct PeriodCase {
  const char* name;
  int n;
  int rate;
  bool oneAfterAnother;
  std::vector<int> videos;      // scene changes (1-based) that ask for a video, within the first 32
  std::vector<int> fullScreens;  // and for a full-screen ad
};

// Without alternation each kind fires on the multiples of its own period. With it, multiples of n
// take turns and rate plays no part: for n = 2, change 6 is the third multiple and brings a video,
// change 8 is the fourth and brings a full-screen ad. A period of 0 never fires.
const PeriodCase kPeriods[] = {
    {"Defaults", 15, 8, false, {15, 30}, {8, 16, 24, 32}},
    {"AlternatingEverySecond", 2, 8, true, {2, 6, 10, 14, 18, 22, 26, 30}, {4, 8, 12, 16, 20, 24, 28, 32}},
    {"VideoOnEveryChange", 1, 8, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                                         23, 24, 25, 26, 27, 28, 29, 30, 31, 32},
     {8, 16, 24, 32}},
    {"VideoNeverFullScreenOff", 0, 0, false, {}, {}},
    {"AlternationWithZeroNeverFires", 0, 8, true, {}, {}},
};

TEST(InterstitialSchedule, PeriodsFireOnTheirSceneChanges) {
  for (const PeriodCase& c : kPeriods) {
    std::vector<int> videos, fullScreens;
    // Counting starts at 1, as the first scene change does. Both functions get the count as an
    // argument, so no state carries over between cases.
    for (int count = 1; count <= 32; ++count) {
      if (advertising::VideoInterstitialDue(count, c.n, c.oneAfterAnother)) videos.push_back(count);
      if (advertising::FullScreenInterstitialDue(count, c.n, c.rate, c.oneAfterAnother)) fullScreens.push_back(count);
    }
    EXPECT_EQ(videos, c.videos) << c.name;
    EXPECT_EQ(fullScreens, c.fullScreens) << c.name;
  }
}

// The same periods through real scene changes: which changes make the mediator ask Tapsell (the only
// network on) for a video and for a full-screen ad.
class ScenePeriods : public AdsTest, public ::testing::WithParamInterface<PeriodCase> {};

TEST_P(ScenePeriods, SceneChangesAskForVideosAndFullScreenAdsOnTheirPeriods) {
  const PeriodCase c = GetParam();
  configure = [&](KelvanePlugin& k) {
    k.tapsellUse = true;
    k.tapsellFullScreenBannerUse = true;
    k.interstitialPerSceneNumber = c.n;
    k.fullScreenBannerRate = c.rate;
    k.oneAfterAnother = c.oneAfterAnother;
  };
  Boot();
  std::vector<int> videos, fullScreens;
  for (int change = 1; change <= 32; ++change) {
    // The sizes before and after each change are compared, which ties every new request to the
    // change that caused it.
    const size_t v = AdEvents(AdAction::Request, AdType::RewardedVideo).size();
    const size_t f = AdEvents(AdAction::Request, AdType::Interstitial).size();
    // Odd changes go to scene 1 and even ones to scene 2, so each step really moves to another
    // scene.
    ChangeScene(change % 2 == 1 ? 1 : 2);
    if (AdEvents(AdAction::Request, AdType::RewardedVideo).size() > v) videos.push_back(change);
    if (AdEvents(AdAction::Request, AdType::Interstitial).size() > f) fullScreens.push_back(change);
  }
  EXPECT_EQ(videos, c.videos);
  EXPECT_EQ(fullScreens, c.fullScreens);
  // Both counters advance on every change, even in the cases whose period is 0 and which never ask
  // for anything.
  EXPECT_EQ(KelvanePlugin::countChangeScene, 32);
  EXPECT_EQ(KelvanePlugin::countChangeSceneForFullScreen, 32);
}

INSTANTIATE_TEST_SUITE_P(Periods, ScenePeriods, ::testing::ValuesIn(kPeriods),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(AdsTest, BothCanFireOnOneSceneChangeAndTheVideoIsAskedFirst) {
  configure = [](KelvanePlugin& k) {
    k.tapsellUse = true;
    k.tapsellFullScreenBannerUse = true;
    // With both periods at 2 the first change asks for nothing and the second for both, so exactly
    // two events are expected.
    k.interstitialPerSceneNumber = 2;
    k.fullScreenBannerRate = 2;
  };
  Boot();
  ChangeScene(1);
  ChangeScene(2);
  ASSERT_EQ(events->ads.size(), 2u);
  EXPECT_EQ(events->ads[0].type, AdType::RewardedVideo);
  EXPECT_EQ(events->ads[1].type, AdType::Interstitial);
}

// A period of 1 would fire on the first change if the counters moved. They stay at 0, so neither
// Deema nor the own full-screen ad is enough by itself to start counting.
TEST_F(AdsTest, DeemaAloneAdvancesNoVideoCounterAndAnOwnFullScreenAloneNoFullScreenCounter) {
  configure = [](KelvanePlugin& k) {
    k.deemaUse = true;
    k.interstitialPerSceneNumber = 1;
    k.ourAdsFullScreenUse = true;
    k.fullScreenBannerRate = 1;
  };
  Boot();
  for (int i = 0; i < 4; ++i) ChangeScene(1 + i % 2);
  EXPECT_EQ(KelvanePlugin::countChangeScene, 0);
  EXPECT_EQ(KelvanePlugin::countChangeSceneForFullScreen, 0);
  EXPECT_TRUE(AdEvents(AdAction::Request, AdType::RewardedVideo).empty());
}

TEST_F(AdsTest, AutoSwitchesOffStopTheCounters) {
  configure = [](KelvanePlugin& k) {
    k.tapsellUse = true;
    k.tapsellFullScreenBannerUse = true;
    k.autoInterstitial = false;
    k.autoFullScreen = false;
  };
  Boot();
  // Twenty changes would pass both periods of the Defaults case, 15 and 8, so counters still at 0
  // show that the switches stop the counting itself.
  for (int i = 0; i < 20; ++i) ChangeScene(1 + i % 2);
  EXPECT_EQ(KelvanePlugin::countChangeScene, 0);
  EXPECT_EQ(KelvanePlugin::countChangeSceneForFullScreen, 0);
}

TEST_F(AdsTest, AFullScreenPeriodWithNoSourceReadyShowsNothingButCounts) {
  KelvanePlugin& k = Boot();
  k.fullScreenBannerRate = 1;
  // Called directly, without a scene change, to show that the method counts for itself. Each call
  // advances the counter before it matters whether a source is ready.
  k.ShowFullScreenInterstitial();
  k.ShowFullScreenInterstitial();
  EXPECT_EQ(KelvanePlugin::countChangeSceneForFullScreen, 2);
  EXPECT_TRUE(events->ads.empty());
}

TEST_F(AdsTest, EverySceneChangeIsLoggedWithBothNamesAndTheCount) {
  configure = [](KelvanePlugin& k) { k.tapsellUse = true; };
  Boot();
  // The capture begins after start-up, so the lines found belong to this one scene change.
  engine::LogCapture log;
  ChangeScene(1);
  EXPECT_TRUE(log.Contains("Scenes: Home, Page"));
  EXPECT_TRUE(log.Contains("countChangeScene : 1"));
}

TEST_F(AdsTest, CountersStartAtZeroWithEveryRun) {
  configure = [](KelvanePlugin& k) { k.tapsellUse = true; };
  Boot();
  ChangeScene(1);
  EXPECT_EQ(KelvanePlugin::countChangeScene, 1);
  // The counters are static and would otherwise keep their values from one test to the next;
  // setting up a new engine has to bring them back to 0.
  SetUp();  // a new engine: a new run
  EXPECT_EQ(KelvanePlugin::countChangeScene, 0);
}

}  // namespace
}  // namespace ads_test
