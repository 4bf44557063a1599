/*
 * Checks the Tapsell, Deema and Adivery adapters through the KelvanePlugin that owns them, against
 * scripted networks that record each call. A test sets `configure`, boots the plugin, asks for ads
 * and compares the recorded requests, shows, events, toasts and log lines. Network answers arrive
 * during Settle, so where a check stands relative to it matters: before it, an answer is still
 * pending. Scripted answers and endings have to be set before the call that will use them.
 */
#include <string>
#include <vector>

#include "ads/AdiveryScript.h"
#include "ads/DeemaScript.h"
#include "ads/TapsellScript.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "tests/ads/AdsFixture.h"

namespace ads_test {
namespace {

using Finish = platform::ScriptedTapsell::Finish;
using platform::TapsellRotationMode;

// Boots with Tapsell's video and full-screen ads switched on. The Settle after Boot delivers the
// video requested at start-up, so each test begins with "ad-1" held and one request already
// recorded.
class TapsellAdapter : public AdsTest {
 protected:
  KelvanePlugin& BootTapsell() {
    // Assigned before Boot, because the start-up request already depends on these switches.
    configure = [](KelvanePlugin& k) {
      k.tapsellUse = true;
      k.tapsellFullScreenBannerUse = true;
    };
    KelvanePlugin& k = Boot();
    Settle();
    return k;
  }
};

TEST_F(TapsellAdapter, CreationInitialisesWithTheKeyRegistersOneListenerAndCachesOneVideo) {
  KelvanePlugin& k = BootTapsell();
  EXPECT_EQ(tapsell->initializedWith, std::vector<std::string>{k.tapsellAppKey});
  EXPECT_EQ(tapsell->listenersSet, 1);
  ASSERT_EQ(tapsell->requests.size(), 1u);
  EXPECT_EQ(tapsell->requests[0].zoneId, k.tapsellVideoZoneId);
  EXPECT_TRUE(tapsell->requests[0].cached);
  EXPECT_EQ(k.tapsell->ad, "ad-1");
}

TEST_F(TapsellAdapter, ASkippedVideoKeepsItsAdAndMakesNoEndCall) {
  KelvanePlugin& k = BootTapsell();
  // These are the pairs of the two flags other than both true; none of them may count as a
  // completed video.
  for (const Finish skipped : {Finish{false, true}, Finish{true, false}, Finish{false, false}}) {
    tapsell->finishes = {skipped};
    k.ShowTapsellVideo(true);
    Settle();
    EXPECT_EQ(k.tapsell->ad, "ad-1");
    EXPECT_TRUE(AdEvents(AdAction::Show, AdType::RewardedVideo).empty());
    EXPECT_TRUE(Toasts().empty());
  }
  // Each show offered the same cached ad again, in the video zone with the video options.
  ASSERT_EQ(tapsell->shows.size(), 3u);
  for (const auto& shown : tapsell->shows) {
    EXPECT_EQ(shown.adId, "ad-1");
    EXPECT_EQ(shown.zoneId, k.tapsellVideoZoneId);
    EXPECT_TRUE(shown.options.backDisabled);
    EXPECT_FALSE(shown.options.immersiveMode);
    EXPECT_TRUE(shown.options.showDialog);
  }
  EXPECT_EQ(tapsell->requests.size(), 1u);  // no new request while an ad is held
}

TEST_F(TapsellAdapter, ACompletedRewardedVideoClearsTheAdAndTheNextShowRequestsAFreshOne) {
  // No ending is scripted here, so the fake's own default applies, which completes the video.
  KelvanePlugin& k = BootTapsell();
  k.ShowTapsellVideo(true);
  Settle();
  EXPECT_TRUE(k.tapsell->ad.empty());
  EXPECT_EQ(SdkNames(AdAction::Show, AdType::RewardedVideo), std::vector<std::string>{"Tapsell"});
  EXPECT_EQ(Toasts(), std::vector<std::string>{kThankYou});
  k.ShowTapsellVideo(true);
  Settle();
  ASSERT_EQ(tapsell->requests.size(), 2u);
  // The first request was the start-up one, made to cache. This one is made because a show found
  // no ad held, and its ad is shown as soon as it arrives, within the same Settle.
  EXPECT_FALSE(tapsell->requests[1].cached);
  ASSERT_EQ(tapsell->shows.size(), 2u);
  EXPECT_EQ(tapsell->shows[1].adId, "ad-2");
}

TEST_F(TapsellAdapter, AFullScreenAdUsesItsZoneWithTheBackButtonAllowedAndKeepsItsIdInAd) {
  KelvanePlugin& k = BootTapsell();
  tapsell->finishes = {Finish{true, false}};
  k.ShowFullScreenBanner();
  Settle();
  // Index 0 is the start-up video's request, so the full-screen one is at index 1.
  ASSERT_EQ(tapsell->requests.size(), 2u);
  EXPECT_EQ(tapsell->requests[1].zoneId, k.tapsellFullScreenBannerZoneId);
  EXPECT_FALSE(tapsell->requests[1].cached);
  ASSERT_EQ(tapsell->shows.size(), 1u);
  EXPECT_EQ(tapsell->shows[0].zoneId, k.tapsellFullScreenBannerZoneId);
  EXPECT_FALSE(tapsell->shows[0].options.backDisabled);
  // Video and full-screen ads share this field: "ad-2" has taken the place of the start-up video's
  // "ad-1".
  EXPECT_EQ(k.tapsell->ad, "ad-2");
  EXPECT_EQ(AdEvents(AdAction::Request, AdType::Interstitial).size(), 1u);
  EXPECT_TRUE(AdEvents(AdAction::Show, AdType::RewardedVideo).empty());
}

TEST_F(TapsellAdapter, FullScreenFailuresAreSilentEvenAfterARewardedVideo) {
  KelvanePlugin& k = BootTapsell();
  // With this set a failed video would toast, so the empty toast list below proves that
  // full-screen failures take a silent path.
  k.hasReward = true;
  for (auto answer : {platform::ScriptedTapsell::Answer::NoAd, platform::ScriptedTapsell::Answer::Error,
                      platform::ScriptedTapsell::Answer::NoNetwork, platform::ScriptedTapsell::Answer::Expiring}) {
    // Set after the start-up request was answered, so each round's single answer goes to its
    // full-screen request.
    tapsell->answers = {answer};
    k.TapsellShowFullScreen();
    Settle();
  }
  EXPECT_TRUE(Toasts().empty());
  EXPECT_TRUE(tapsell->shows.empty());
}

TEST_F(TapsellAdapter, TheRotationModeFollowsTheScreen) {
  KelvanePlugin& k = BootTapsell();
  tapsell->otherwiseFinish = {false, false};  // skipped: the cached ad stays for every round
  struct Case {
    engine::ScreenOrientation screen;
    TapsellRotationMode mode;
  };
  for (const Case c : {Case{engine::ScreenOrientation::Portrait, TapsellRotationMode::LockedPortrait},
                       Case{engine::ScreenOrientation::PortraitUpsideDown, TapsellRotationMode::LockedReversedPortrait},
                       Case{engine::ScreenOrientation::LandscapeLeft, TapsellRotationMode::LockedLandscape},
                       Case{engine::ScreenOrientation::LandscapeRight, TapsellRotationMode::LockedReversedLandscape}}) {
    engine::Screen::SetOrientation(c.screen);
    EXPECT_EQ(k.GetScreenRotation(), c.mode);
    k.ShowTapsellVideo(false);
    // The held ad is shown within the call itself, so its options can be read before Settle. The
    // Settle that follows lets the skipped show end before the next orientation.
    ASSERT_FALSE(tapsell->shows.empty());
    EXPECT_EQ(tapsell->shows.back().options.rotationMode, c.mode);
    Settle();
  }
}

TEST_F(TapsellAdapter, AnswersThatArriveAfterTheAdapterIsGoneDoNothing) {
  using Answer = platform::ScriptedTapsell::Answer;
  KelvanePlugin& k = BootTapsell();
  k.hasReward = true;  // a failure would toast
  for (const Answer answer : {Answer::Available, Answer::NoAd, Answer::Error, Answer::NoNetwork, Answer::Expiring}) {
    // Each round needs a new adapter, since the round before destroyed its own.
    k.TapsellInit();
    Settle();  // the new adapter's cached video has arrived
    k.tapsell->ad = "";  // so that the video show asks the network
    // One answer for each of the three requests below: video, full screen and cache. Set only
    // after the Settle above, or the new adapter's start-up request would use up the first.
    tapsell->answers = {answer, answer, answer};
    tapsell->shows.clear();
    k.tapsell->ShowAd();
    k.tapsell->ShowFullScreenBannerAd();
    k.tapsell->CacheVideo();
    // Destroys the adapter while its three requests are still unanswered; the Settle below then
    // delivers the answers to nobody.
    k.tapsell.reset();
    Settle();
    // The number printed on failure tells which answer the round was using.
    EXPECT_TRUE(tapsell->shows.empty()) << static_cast<int>(answer);
    EXPECT_TRUE(Toasts().empty()) << static_cast<int>(answer);
  }
}

TEST_F(AdsTest, TheDeemaVideoIsBuiltOnceWithItsSettingsAndBannersAnewOnEveryShow) {
  configure = [](KelvanePlugin& k) {
    k.deemaUse = true;
    k.deemaBannerPosition = platform::DeemaBannerPosition::BottomLeft;
  };
  KelvanePlugin& k = Boot();
  k.ShowDeemaVideo(false);
  Settle();
  k.ShowDeemaVideo(false);
  Settle();
  ASSERT_EQ(deema->videosMade.size(), 1u);
  EXPECT_EQ(deema->videosMade[0].placementId, k.deemaVideoPlacementId);
  EXPECT_TRUE(deema->videosMade[0].backDisabled);
  EXPECT_TRUE(deema->videosMade[0].preload);
  // Two plays from the one video object made above.
  EXPECT_EQ(deema->plays, 2);

  k.DeemaHideBanner();  // never built: nothing to dismiss
  EXPECT_EQ(deema->bannerDismisses, 0);
  k.DeemaShowBanner();
  k.DeemaShowBanner();
  k.DeemaHideBanner();
  ASSERT_EQ(deema->bannersMade.size(), 2u);
  EXPECT_EQ(deema->bannersMade[1].placementId, k.deemaBannerPlacementId);
  EXPECT_EQ(deema->bannersMade[1].position, platform::DeemaBannerPosition::BottomLeft);
  EXPECT_EQ(deema->bannerShows, 2);
  // Only the explicit hide counts as a dismissal; replacing the first banner did not add one.
  EXPECT_EQ(deema->bannerDismisses, 1);
  EXPECT_EQ(deema->bannersAlive, 1);  // the replaced banner went with its object

  // Opened after the hide but before Settle, because the dismiss callback is delivered there.
  engine::LogCapture log;
  Settle();
  EXPECT_TRUE(log.Contains("DeemaSDKLog->OnBannerDismiss"));
}

TEST_F(AdsTest, TheDeemaFullScreenAdIsABannerWithoutPositionAndItsErrorsAreOnlyLogged) {
  configure = [](KelvanePlugin& k) {
    k.deemaUse = true;
    k.deemaFullScreenBannerUse = true;
  };
  KelvanePlugin& k = Boot();
  deema->bannerError = "no fill";
  engine::LogCapture log;
  k.ShowFullScreenBanner();
  Settle();
  ASSERT_EQ(deema->bannersMade.size(), 1u);
  EXPECT_EQ(deema->bannersMade[0].placementId, k.deemaFullScreenBannerPlacementId);
  // The position is optional, and its absence is what sets the full-screen ad apart from a placed
  // banner.
  EXPECT_FALSE(deema->bannersMade[0].position);
  // The error text follows the prefix without a space, hence "OnBannerErrorno fill".
  EXPECT_TRUE(log.Contains("DeemaSDKLog->OnBannerErrorno fill"));
  // Deema alone: unlike a video error, a full-screen error does not go on to ask Tapsell.
  EXPECT_EQ(SdkNames(AdAction::Request, AdType::Interstitial), std::vector<std::string>{"Deema"});
  EXPECT_EQ(tapsell->shows.size(), 0u);
}

TEST_F(AdsTest, TheDeemaLogLinesOfEveryVideoOutcome) {
  configure = [](KelvanePlugin& k) { k.deemaUse = true; };
  KelvanePlugin& k = Boot();
  // Used up in order, one per pass of the loop: completed, failed, cancelled.
  deema->playEnds = {platform::ScriptedDeema::PlayEnd::Complete(true), platform::ScriptedDeema::PlayEnd::Error("boom"),
                     platform::ScriptedDeema::PlayEnd::Cancelled()};
  engine::LogCapture log;
  for (int i = 0; i < 3; ++i) {
    k.ShowDeemaVideo(false);
    Settle();
  }
  // The arrow in these video lines is an en dash followed by ">", while the banner lines use a
  // plain hyphen; a retyped hyphen would not match.
  EXPECT_TRUE(log.Contains("DeemaSDKLog–> OnVarnetCallback->OnComplete status:True"));
  EXPECT_TRUE(log.Contains("DeemaSDKLog–> OnVarnetCallback->OnVideoDismiss"));
  EXPECT_TRUE(log.Contains("DeemaSDKLog–> OnVarnetCallback->OnError:boom"));
  EXPECT_TRUE(log.Contains("DeemaSDKLog–> OnVarnetCallback->OnPlayCanceled"));
  // The error fell back to Tapsell, which is off: only its request event.
  EXPECT_EQ(SdkNames(AdAction::Request, AdType::RewardedVideo),
            (std::vector<std::string>{"Deema", "Deema", "Tapsell", "Deema"}));
}

TEST_F(AdsTest, AdiveryIsConfiguredPreparedAndLoadsItsBannerAndFullScreenAtStartUp) {
  configure = [](KelvanePlugin& k) {
    k.adiveryUse = true;
    k.adiveryBannerUse = true;
    k.adiveryFullScreenUse = true;
    k.adiveryBannerPosition = platform::AdiveryBannerPosition::Top;
  };
  KelvanePlugin& k = Boot();
  EXPECT_EQ(adivery->configuredWith, std::vector<std::string>{k.adiveryAppID});
  EXPECT_EQ(adivery->rewardedPrepared, std::vector<std::string>{k.adiveryVideoKey});
  EXPECT_EQ(adivery->interstitialsPrepared, std::vector<std::string>{k.adiveryFullScreenKey});
  ASSERT_EQ(adivery->bannersMade.size(), 1u);
  EXPECT_EQ(adivery->bannersMade[0].placementId, k.adiveryBannerKey);
  EXPECT_EQ(adivery->bannersMade[0].position, platform::AdiveryBannerPosition::Top);
  EXPECT_EQ(adivery->bannerLoads, 1);
  EXPECT_EQ(adivery->handlerCount(), 2u);

  k.ShowFullScreenBanner();  // not loaded yet: nothing shown, the request still counted
  EXPECT_TRUE(adivery->shows.empty());
  // Lets the full-screen ad prepared at start-up finish loading, so the same call now shows it.
  Settle();
  k.ShowFullScreenBanner();
  EXPECT_EQ(adivery->shows, std::vector<std::string>{k.adiveryFullScreenKey});
  // Two calls give two request events, though only the second one showed an ad.
  EXPECT_EQ(SdkNames(AdAction::Request, AdType::Interstitial), (std::vector<std::string>{"Adivery", "Adivery"}));
}

TEST_F(AdsTest, TheAdaptersLeaveTheNetworksWhenTheRunEnds) {
  configure = [](KelvanePlugin& k) { k.adiveryUse = k.tapsellUse = true; };
  Boot();
  EXPECT_EQ(adivery->handlerCount(), 2u);
  // Ends the run inside the test, so what the adapters undo on the way out can still be read from
  // the fakes.
  harness().Shutdown();
  EXPECT_EQ(adivery->handlerCount(), 0u);
  EXPECT_EQ(tapsell->listenersSet, 2);  // set, then cleared
}

}  // namespace
}  // namespace ads_test
