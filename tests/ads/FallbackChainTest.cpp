/*
 * Runs videos through three scripted ad networks and checks who is asked next when one fails, and
 * what the user sees. A show error from Adivery passes the request to Deema, and an error there
 * passes it to Tapsell, with the rewarded flag carried along. Network outcomes are scripted on the
 * fakes, mostly before the mediator starts, because starting it already loads or caches videos.
 * Callbacks arrive in later frames, so each test settles before reading events and toasts. Request
 * events record who was asked, show events who finished a video.
 */
#include <string>
#include <vector>

#include "ads/AdiveryScript.h"
#include "ads/TapsellScript.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "tests/ads/AdsFixture.h"

namespace ads_test {
namespace {

using Answer = platform::ScriptedTapsell::Answer;
using PlayEnd = platform::ScriptedDeema::PlayEnd;

// The toasts are compared with these Persian texts character for character, punctuation included.
// This one says that there is no ad at the moment.
constexpr const char* kNoAd = "در حال حاضر تبلیغی وجود ندارد!";
constexpr const char* kError = "متاسفانه مشکلی در نمایش تبلیغ به وجود آمده است!";
constexpr const char* kNoNetwork = "متاسفانه مشکلی در اتصال به اینترنت وجود دارد!";
// Asks the user to try again, and is expected when the answer is that the ad is expiring.
constexpr const char* kExpiring = "برای نمایش تبلیغ دوباره تلاش کنید!";

// All three networks on, and the weights sending every video to Adivery.
class FallbackChain : public AdsTest {
 protected:
  // The weights and switches are put in place before the mediator starts. Each digit of the string
  // belongs to one network: "009" sends every video to Adivery and "090" to Deema.
  KelvanePlugin& BootAll(const char* weights = "009") {
    engine::Prefs::SetString("adsWeight", weights);
    configure = [](KelvanePlugin& k) { k.tapsellUse = k.deemaUse = k.adiveryUse = true; };
    KelvanePlugin& k = Boot();
    Settle();  // Adivery's video has loaded; Tapsell's cache request has been answered
    return k;
  }
};

struct TapsellEnd {
  const char* name;
  Answer answer;
  const char* toast;
};

class FallbackToTapsell : public FallbackChain,
                          public ::testing::WithParamInterface<std::tuple<TapsellEnd, bool>> {};

// Follows the whole chain to its end. Each fake fails in turn, and the last failure reaches the
// user only if the video was to be rewarded.
TEST_P(FallbackToTapsell, AdiveryErrorAsksDeemaWhoseErrorAsksTapsellWhoseFailureToastsOnlyWhenRewarded) {
  const auto [end, rewarded] = GetParam();
  // The order matters: the first answer leaves Tapsell without a cached ad, so the chain has to
  // make a second request, which gets the failure under test.
  tapsell->answers = {Answer::NoAd, end.answer};  // the cache at creation, then the request while showing
  adivery->showEnds = {{.error = true}};
  deema->playEnds = {PlayEnd::Error("no fill")};
  KelvanePlugin& k = BootAll();
  // Confirms that no ad was cached; with one in hand Tapsell would play it and the failure would
  // never be reached.
  ASSERT_TRUE(k.tapsell->ad.empty());

  k.ShowVideo(rewarded);
  // Each hand-over needs a callback from the network before it, so the chain takes more frames
  // than a single video.
  Settle(6);
  EXPECT_EQ(SdkNames(AdAction::Request, AdType::RewardedVideo),
            (std::vector<std::string>{"Adivery", "Deema", "Tapsell"}));
  EXPECT_EQ(adivery->shows.size(), 1u);
  EXPECT_EQ(deema->plays, 1);
  // The first request is the caching one from start-up. The second is made while the user waits
  // and must not be marked as cached.
  ASSERT_EQ(tapsell->requests.size(), 2u);
  EXPECT_FALSE(tapsell->requests[1].cached);
  EXPECT_TRUE(tapsell->shows.empty());
  EXPECT_EQ(Toasts(), rewarded ? std::vector<std::string>{end.toast} : std::vector<std::string>{});
  if (rewarded) {
    EXPECT_EQ(toast->shown[0].duration, platform::ToastDuration::Long);
  }
  // No video ran to its end on any network, so no show event may be sent.
  EXPECT_TRUE(AdEvents(AdAction::Show, AdType::RewardedVideo).empty());
}

// Four failures combined with rewarded on and off make eight tests, with names such as
// NoAdRewarded and NoAdNotRewarded.
INSTANTIATE_TEST_SUITE_P(EveryFailure, FallbackToTapsell,
                         ::testing::Combine(::testing::Values(TapsellEnd{"NoAd", Answer::NoAd, kNoAd},
                                                              TapsellEnd{"Error", Answer::Error, kError},
                                                              TapsellEnd{"NoNetwork", Answer::NoNetwork, kNoNetwork},
                                                              TapsellEnd{"Expiring", Answer::Expiring, kExpiring}),
                                            ::testing::Bool()),
                         [](const auto& p) {
                           return std::string(std::get<0>(p.param).name) +
                                  (std::get<1>(p.param) ? "Rewarded" : "NotRewarded");
                         });

TEST_F(FallbackChain, TheFallbackCarriesTheRewardAndTheTapsellVideoThatPlaysEndsWithTheThankYou) {
  adivery->showEnds = {{.error = true}};
  deema->playEnds = {PlayEnd::Error("no fill")};
  KelvanePlugin& k = BootAll();
  ASSERT_EQ(k.tapsell->ad, "ad-1");  // cached at creation
  // The flag is given to Adivery's show, yet the thank-you appears after Tapsell's video, which
  // proves that it survived both hand-overs.
  k.ShowVideo(true);
  Settle(6);
  ASSERT_EQ(tapsell->shows.size(), 1u);
  EXPECT_EQ(tapsell->shows[0].adId, "ad-1");
  EXPECT_EQ(SdkNames(AdAction::Show, AdType::RewardedVideo), std::vector<std::string>{"Tapsell"});
  EXPECT_EQ(Toasts(), std::vector<std::string>{kThankYou});
  // Playing uses up the cached ad, so its id must be cleared or the same ad could be offered
  // again.
  EXPECT_TRUE(k.tapsell->ad.empty());
}

TEST_F(FallbackChain, SwitchedOffNetworksOnTheChainOnlySendTheirRequestEvent) {
  adivery->showEnds = {{.error = true}};
  engine::Prefs::SetString("adsWeight", "009");
  // Only Adivery is on. Its error still moves on to Deema, which records a request event though
  // its script was never created, and the chain stops there without reaching Tapsell.
  configure = [](KelvanePlugin& k) { k.adiveryUse = true; };
  KelvanePlugin& k = Boot();
  Settle();
  k.ShowVideo(true);
  Settle(6);
  EXPECT_EQ(SdkNames(AdAction::Request, AdType::RewardedVideo), (std::vector<std::string>{"Adivery", "Deema"}));
  EXPECT_FALSE(k.deema);
  EXPECT_EQ(deema->plays, 0);
  EXPECT_TRUE(Toasts().empty());
}

// Falling back depends on an error during a show. A video that has not loaded is never shown, so
// there is no such error and the chain does not begin.
TEST_F(FallbackChain, AnAdiveryVideoNotYetLoadedShowsNothingAndAsksNoOtherNetwork) {
  adivery->failingPlacements = {"never-loads"};
  engine::Prefs::SetString("adsWeight", "009");
  configure = [](KelvanePlugin& k) {
    k.tapsellUse = k.deemaUse = k.adiveryUse = true;
    k.adiveryVideoKey = "never-loads";
  };
  KelvanePlugin& k = Boot();
  Settle();
  deema->playEnds.clear();
  k.ShowVideo(true);
  Settle(6);
  EXPECT_TRUE(adivery->shows.empty());
  EXPECT_EQ(deema->plays, 0);
  EXPECT_EQ(tapsell->shows.size(), 0u);
  EXPECT_EQ(SdkNames(AdAction::Request, AdType::RewardedVideo), std::vector<std::string>{"Adivery"});
}

TEST_F(FallbackChain, ErrorsOfTheFullScreenAndBannerPlacementsAndLoadErrorsWithNoShowDoNotFallBack) {
  configure = [](KelvanePlugin& k) {
    k.tapsellUse = k.deemaUse = k.adiveryUse = true;
    k.adiveryFullScreenUse = k.adiveryBannerUse = true;
  };
  KelvanePlugin& k = Boot();
  Settle();
  // Events from start-up are dropped, so the empty list checked at the end speaks only for the
  // three errors raised below.
  events->ads.clear();
  adivery->RaiseError(k.adiveryFullScreenKey, "no fill");
  adivery->RaiseError(k.adiveryBannerKey, "no fill");
  // This is the video placement, whose errors can start the chain, but no show is in progress and
  // so it must not.
  adivery->RaiseError(k.adiveryVideoKey, "the next video failed to load");
  Settle();
  EXPECT_EQ(deema->plays, 0);
  EXPECT_TRUE(events->ads.empty());
}

TEST_F(FallbackChain, ADeemaVideoReportedCompleteWithFalseStillEndsTheVideo) {
  // The false status is only logged. The video still counts as finished, with its show event and
  // its thank-you.
  deema->playEnds = {PlayEnd::Complete(false)};
  KelvanePlugin& k = BootAll("090");
  engine::LogCapture log;
  k.ShowVideo(true);
  Settle();
  EXPECT_TRUE(log.Contains("DeemaSDKLog–> OnVarnetCallback->OnComplete status:False"));
  EXPECT_EQ(SdkNames(AdAction::Show, AdType::RewardedVideo), std::vector<std::string>{"Deema"});
  EXPECT_EQ(Toasts(), std::vector<std::string>{kThankYou});
}

TEST_F(FallbackChain, AFinishedNonRewardedVideoSendsItsShowEventWithoutAThankYou) {
  KelvanePlugin& k = BootAll();
  k.ShowVideo(false);
  Settle();
  EXPECT_EQ(SdkNames(AdAction::Show, AdType::RewardedVideo), std::vector<std::string>{"Adivery"});
  EXPECT_TRUE(Toasts().empty());
}

TEST_F(FallbackChain, OneShowIsRewardedOnceHoweverOftenItsEndIsReported) {
  // The reward belongs to the show, not to the report of its end: the first end uses it up, and a
  // new rewarded show is needed before another thank-you can appear.
  KelvanePlugin& k = BootAll();
  k.ShowVideo(true);
  Settle();
  ASSERT_EQ(Toasts(), std::vector<std::string>{kThankYou});
  // The network reports the same video again, and another network a late end.
  k.AdiveryEndVideo();
  k.DeemaEndVideo();
  EXPECT_EQ(Toasts(), std::vector<std::string>{kThankYou});
  // Repeated ends are still recorded as show events, so these can outnumber the thank-yous.
  EXPECT_EQ(SdkNames(AdAction::Show, AdType::RewardedVideo), (std::vector<std::string>{"Adivery", "Adivery", "Deema"}));
  // The next rewarded show is rewarded again.
  adivery->SetLoaded(k.adiveryVideoKey, true);
  k.ShowVideo(true);
  Settle();
  EXPECT_EQ(Toasts(), (std::vector<std::string>{kThankYou, kThankYou}));
}

TEST_F(FallbackChain, AnAdiveryAdClosedWithoutItsRewardEndsSilently) {
  // The ad closed normally but earned no reward. That is not an error, so no other network is
  // asked, and neither a show event nor a toast follows.
  adivery->showEnds = {{.error = false, .isRewarded = false}};
  KelvanePlugin& k = BootAll();
  k.ShowVideo(true);
  Settle(6);
  EXPECT_TRUE(AdEvents(AdAction::Show, AdType::RewardedVideo).empty());
  EXPECT_EQ(deema->plays, 0);
  EXPECT_TRUE(Toasts().empty());
}

TEST_F(FallbackChain, NoCallbackArrivesInsideTheCallThatAskedForIt) {
  KelvanePlugin& k = BootAll();
  k.ShowVideo(true);
  // Nothing may have arrived yet, since the show was only just asked for; a single step is then
  // enough to deliver the end.
  EXPECT_TRUE(AdEvents(AdAction::Show, AdType::RewardedVideo).empty());
  Step();
  EXPECT_EQ(AdEvents(AdAction::Show, AdType::RewardedVideo).size(), 1u);
}

}  // namespace
}  // namespace ads_test
