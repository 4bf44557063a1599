/*
 * Runs the simulated ad networks frame by frame on an engine with a known frame length. A request
 * waits for its configured delay and then answers through one of the caller's callbacks; a shown
 * ad occupies the stage, counts down, and leaves by PressClose or by autoClose. Results reach the
 * listeners in a frame after the close, so the tests step before they look. The settings decide
 * how a network answers and how its ads end, and the tests change them between requests. The last
 * tests put the service registry and the mediator on top.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/time/Time.h"
#include "platform/Services.h"
#include "platform/adnetworks/AdCallbackQueue.h"
#include "platform/adnetworks/SimulatedAdNetworks.h"
#include "platform/adnetworks/SimulatedAdSettings.h"
#include "platform/toast/RecordingToast.h"
#include "tests/ads/AdsFixture.h"
#include "tests/support/EngineTest.h"

namespace ads_test {
namespace {

using platform::AdKind;
using platform::AdNetwork;
using platform::SimulatedAnswer;
using platform::SimulatedEnding;

// Tenth-of-a-second frames make the delays and countdowns land on known frames.
class Simulated : public testing_support::EngineTest {
 protected:
  // With frames of 0.1 s the 0.5 s delay of Settings() ends on the fifth frame after a request,
  // and the 2 s countdown takes twenty.
  Simulated() {
    testing_support::HarnessOptions o;
    o.frameSeconds = 0.1;
    Restart(std::move(o));
  }
  // Every network and kind: fill after 0.5 s, a 2 s countdown.
  static platform::SimulatedAdSettings Settings() {
    platform::SimulatedAdSettings s;
    for (auto& network : s.behaviours)
      for (auto& b : network) {
        b.delaySeconds = 0.5;
        b.adSeconds = 2.0;
      }
    return s;
  }
  platform::SimulatedAdNetworks sim{Settings()};
};

TEST(AdCallbackQueueTest, CallbacksRunInALaterFrameAfterTheirDelayOfUnscaledTime) {
  testing_support::HarnessOptions o;
  o.frameSeconds = 0.25;
  testing_support::EngineHarness h(std::move(o));
  auto queue = platform::AdCallbackQueue::Create();
  std::vector<std::string> ran;
  h.Step();
  // The inner Post is made while the queue is running its callbacks. It must wait for the next
  // frame even with a delay of 0, or a callback that keeps posting could hold one frame forever.
  queue->Post(0, [&] {
    ran.push_back("now");
    queue->Post(0, [&] { ran.push_back("posted while running"); });
  });
  // With frames of 0.25 s, 0.6 s lies between the second step after the post (0.5 s) and the third
  // (0.75 s): two steps leave this one waiting and the third runs it.
  queue->Post(0.6, [&] { ran.push_back("later"); });
  EXPECT_TRUE(ran.empty());  // never inside the call
  h.engine().SetTimeScale(0);  // a paused game does not hold ads back
  h.Step();
  EXPECT_EQ(ran, std::vector<std::string>{"now"});
  h.Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"now", "posted while running"}));
  h.Step();
  EXPECT_EQ(ran.size(), 3u);  // 0.5 s since the post
  h.Step();
  EXPECT_EQ(ran.back(), "later");
  EXPECT_EQ(queue->pending(), 0u);
}

TEST(AdCallbackQueueTest, WhatWaitsWhenTheRunEndsIsDroppedAndANewRunIsServed) {
  // Created outside both harnesses, so the same queue lives through the end of one engine run and
  // the start of the next.
  auto queue = platform::AdCallbackQueue::Create();
  int ran = 0;
  {
    testing_support::EngineHarness h;
    queue->Post(0, [&] { ++ran; });
  }
  testing_support::EngineHarness h;
  h.StepFrames(2);
  EXPECT_EQ(ran, 0);
  // Adding 10 instead of 1 tells the two callbacks apart: exactly 10 means the new one ran once
  // and the old one never did, while 11 would mean the old one had survived.
  queue->Post(0, [&] { ran += 10; });
  h.StepFrames(2);
  EXPECT_EQ(ran, 10);
}

TEST(SimulatedAdSettingsTest, ReadsEveryKeyAndRefusesWhatItDoesNotKnow) {
  std::string error;
  const auto s = platform::ReadSimulatedAdSettings(
      R"({"autoClose": true, "tapsell": {"video": {"answer": "noAd", "ending": "skipped", "delay": 1.5, "seconds": 7},
          "zones": {"z1": "fullScreen"}}, "adivery": {"banner": {"answer": "noNetwork"}}})",
      &error);
  ASSERT_TRUE(s) << error;
  EXPECT_TRUE(s->autoClose);
  const auto& tv = s->For(AdNetwork::Tapsell, AdKind::Video);
  EXPECT_EQ(tv.answer, SimulatedAnswer::NoAd);
  EXPECT_EQ(tv.ending, SimulatedEnding::Skipped);
  EXPECT_EQ(tv.delaySeconds, 1.5);
  EXPECT_EQ(tv.adSeconds, 7);
  EXPECT_EQ(s->tapsellZoneKinds.at("z1"), AdKind::FullScreen);
  EXPECT_EQ(s->For(AdNetwork::Adivery, AdKind::Banner).answer, SimulatedAnswer::NoNetwork);
  // The document has no deema section, so this reads the default answer.
  EXPECT_EQ(s->For(AdNetwork::Deema, AdKind::Video).answer, SimulatedAnswer::Fill);

  // In order: not an object, cut short, a misspelled network, an unknown answer, a negative delay,
  // a countdown that is too long, zones under a network other than Tapsell, a number for a
  // boolean, and an unknown key inside a kind.
  for (const char* bad : {"[]", "{", R"({"tapsel": {}})", R"({"tapsell": {"video": {"answer": "maybe"}}})",
                          R"({"deema": {"video": {"delay": -1}}})", R"({"deema": {"video": {"seconds": 601}}})",
                          R"({"deema": {"zones": {}}})", R"({"autoClose": 1})", R"({"adivery": {"video": {"x": 1}}})"}) {
    // Cleared for each document, so that a message left by the one before cannot pass for this
    // one's.
    error.clear();
    EXPECT_FALSE(platform::ReadSimulatedAdSettings(bad, &error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
  // One byte over the size limit. The call also leaves out the error argument, which is optional.
  EXPECT_FALSE(platform::ReadSimulatedAdSettings(std::string(platform::kMaxSimulatedAdSettingsBytes + 1, ' ')));
}

TEST_F(Simulated, ATapsellVideoAnswersAfterItsDelayThenCountsDownAndRewardsOnlyWhenWatched) {
  auto tapsell = sim.tapsell();
  std::vector<platform::TapsellAdFinishedResult> finished;
  tapsell->Initialize("key");
  tapsell->SetRewardListener([&](const platform::TapsellAdFinishedResult& r) { finished.push_back(r); });
  std::string ad;
  platform::TapsellRequestCallbacks cb;
  cb.onAdAvailable = [&](const platform::TapsellAd& a) { ad = a.id; };
  Step();
  tapsell->RequestAd("video-zone", false, cb);
  // Four frames make 0.4 s, still short of the 0.5 s delay; the single step after them completes
  // it.
  StepFrames(4);
  EXPECT_TRUE(ad.empty());
  Step();
  ASSERT_FALSE(ad.empty());

  // With backDisabled set and the ending not Skipped, the ad cannot be closed before its countdown
  // ends, so PressClose returns false and the ad stays on the stage.
  tapsell->ShowAd(ad, "video-zone", {.backDisabled = true});
  auto shown = sim.stage().current();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->network, AdNetwork::Tapsell);
  EXPECT_EQ(shown->kind, AdKind::Video);
  EXPECT_FALSE(shown->closeEnabled);
  EXPECT_FALSE(sim.stage().PressClose());
  RunFor(1.0);
  EXPECT_NEAR(sim.stage().current()->secondsLeft, 1.0, 1e-6);
  RunFor(1.0);
  EXPECT_TRUE(sim.stage().current()->closeEnabled);
  // An accepted close clears the stage within the call, but the reward listener is told through a
  // later frame, hence the step before finished is read.
  EXPECT_TRUE(sim.stage().PressClose());
  EXPECT_FALSE(sim.stage().current());
  EXPECT_TRUE(finished.empty());  // the network hears of it in the next frame
  Step();
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_TRUE(finished[0].completed);
  EXPECT_TRUE(finished[0].rewarded);

  // Skippable this time, closed early: neither completed nor rewarded.
  sim.settings().For(AdNetwork::Tapsell, AdKind::Video).ending = SimulatedEnding::Skipped;
  // The same ad id is shown again without a new request. The Skipped ending opens the close button
  // from the start, although backDisabled is set here too.
  tapsell->ShowAd(ad, "video-zone", {.backDisabled = true});
  EXPECT_TRUE(sim.stage().current()->closeEnabled);
  // Closing after 0.5 s of the 2 s countdown is what makes this result incomplete.
  RunFor(0.5);
  EXPECT_TRUE(sim.stage().PressClose());
  Step();
  ASSERT_EQ(finished.size(), 2u);
  EXPECT_FALSE(finished[1].completed);
  EXPECT_FALSE(finished[1].rewarded);
}

TEST_F(Simulated, EveryTapsellAnswerReachesItsOwnCallbackOnce) {
  auto tapsell = sim.tapsell();
  tapsell->Initialize("key");
  struct Case {
    SimulatedAnswer answer;
    const char* expected;
  };
  for (const Case c : {Case{SimulatedAnswer::Fill, "available"}, Case{SimulatedAnswer::NoAd, "noAd"},
                       Case{SimulatedAnswer::Error, "error"}, Case{SimulatedAnswer::NoNetwork, "noNetwork"},
                       Case{SimulatedAnswer::Expiring, "expiring"}}) {
    // Set before the request, on the same network object for all cases: changed settings take
    // effect without a new Initialize.
    sim.settings().For(AdNetwork::Tapsell, AdKind::Video).answer = c.answer;
    std::vector<std::string> told;
    platform::TapsellRequestCallbacks cb;
    cb.onAdAvailable = [&](const platform::TapsellAd&) { told.push_back("available"); };
    cb.onNoAdAvailable = [&](const std::string&) { told.push_back("noAd"); };
    cb.onError = [&](const std::string&) { told.push_back("error"); };
    cb.onNoNetwork = [&](const std::string&) { told.push_back("noNetwork"); };
    cb.onExpiring = [&](const platform::TapsellAd&) { told.push_back("expiring"); };
    tapsell->RequestAd("z", true, cb);
    // One second outlasts the 0.5 s delay, so the callback has run before told, which it holds by
    // reference, goes out of scope. The spare time would also show a second, unwanted callback.
    RunFor(1.0);
    EXPECT_EQ(told, std::vector<std::string>{c.expected});
  }
}

TEST_F(Simulated, AFullScreenTapsellAdIsNoRewardAndASecondAdWhileOneIsUpEndsAtOnce) {
  sim.settings().autoClose = true;
  auto tapsell = sim.tapsell();
  tapsell->Initialize("key");
  std::vector<platform::TapsellAdFinishedResult> finished;
  tapsell->SetRewardListener([&](const platform::TapsellAdFinishedResult& r) { finished.push_back(r); });
  std::vector<std::string> ids;
  platform::TapsellRequestCallbacks cb;
  cb.onAdAvailable = [&](const platform::TapsellAd& a) { ids.push_back(a.id); };
  // Both requests have the same delay, and the test counts on their answers arriving in request
  // order: ids[0] is the full-screen ad and ids[1] the video.
  tapsell->RequestAd("full-zone", false, cb);
  tapsell->RequestAd("video-zone", false, cb);
  RunFor(1.0);
  ASSERT_EQ(ids.size(), 2u);
  tapsell->ShowAd(ids[0], "full-zone", {.backDisabled = false});
  EXPECT_EQ(sim.stage().current()->kind, AdKind::FullScreen);
  // The stage holds one ad at a time. This one is refused but still gets a result, so its id is
  // the first in finished, ahead of the ad that was shown before it.
  tapsell->ShowAd(ids[1], "video-zone", {.backDisabled = true});
  Step();
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0].adId, ids[1]);
  EXPECT_FALSE(finished[0].completed);
  // With the step above, 2.6 s have passed since the full-screen ad opened, more than its 2 s
  // countdown. Nobody presses close; autoClose ends it as completed, and being no video it earns
  // no reward.
  RunFor(2.5);  // closes by itself once the countdown is over
  ASSERT_EQ(finished.size(), 2u);
  EXPECT_TRUE(finished[1].completed);
  EXPECT_FALSE(finished[1].rewarded);
  // An id that was never handed out also ends in an uncompleted result, so a caller waiting on the
  // listener is not left without an answer.
  tapsell->ShowAd("never-issued", "video-zone", {.backDisabled = true});
  Step();
  ASSERT_EQ(finished.size(), 3u);
  EXPECT_FALSE(finished[2].completed);
}

TEST_F(Simulated, TapsellBannersAppearOnceLoadedAndFollowShowAndHide) {
  auto tapsell = sim.tapsell();
  tapsell->Initialize("key");
  // The first gravity decides the edge and the second the side, as the banner on the stage shows
  // below.
  tapsell->RequestBannerAd("b", platform::TapsellBannerType::Banner320x50, platform::TapsellGravity::Top,
                           platform::TapsellGravity::Left);
  EXPECT_TRUE(sim.stage().banners().empty());
  RunFor(0.6);
  ASSERT_EQ(sim.stage().banners().size(), 1u);
  EXPECT_EQ(sim.stage().banners()[0].edge, platform::BannerEdge::Top);
  EXPECT_EQ(sim.stage().banners()[0].side, platform::BannerSide::Left);
  EXPECT_EQ(sim.stage().banners()[0].width, 320);
  tapsell->HideBannerAd("b");
  EXPECT_TRUE(sim.stage().banners().empty());
  // Hiding keeps the loaded banner. Showing it again puts it back within the call, with no second
  // request and no delay.
  tapsell->ShowBannerAd("b");
  EXPECT_EQ(sim.stage().banners().size(), 1u);
}

TEST_F(Simulated, DeemaVideosEndOnceAndBannersLeaveTheScreenWithTheirObject) {
  auto deema = sim.deema();
  std::vector<std::string> told;
  platform::DeemaVideoCallbacks cb;
  cb.onComplete = [&](bool completed) { told.push_back(completed ? "complete" : "incomplete"); };
  cb.onError = [&](const platform::DeemaError& e) { told.push_back("error:" + e.message); };
  cb.onReady = [&] { told.push_back("ready"); };
  cb.onVideoDismiss = [&] { told.push_back("dismiss"); };
  cb.onPlayCanceled = [&] { told.push_back("cancelled"); };
  auto video = deema->CreateVideo("v", true, true, cb);
  RunFor(0.6);
  EXPECT_EQ(told, std::vector<std::string>{"ready"});
  video->Play();
  // The second Play is answered with onPlayCanceled and leaves the first one running, which is why
  // "cancelled" comes before the "dismiss" and "complete" of the one video that was shown.
  video->Play();  // while one play runs
  Step();
  ASSERT_TRUE(sim.stage().current());
  RunFor(2.0);
  EXPECT_TRUE(sim.stage().PressClose());
  Step();
  EXPECT_EQ(told, (std::vector<std::string>{"ready", "cancelled", "dismiss", "complete"}));

  // The video object from above is reused. Play takes the answer from the settings as they are
  // now, so a video that was ready before can still fail with an error.
  sim.settings().For(AdNetwork::Deema, AdKind::Video).answer = SimulatedAnswer::NoAd;
  told.clear();
  video->Play();
  RunFor(1.0);
  EXPECT_EQ(told, std::vector<std::string>{"error:no ad available"});

  auto banner = deema->CreateBanner("b", platform::DeemaBannerPosition::CenterRight);
  int dismissed = 0;
  // The first callback is left empty; only the dismissal is counted.
  banner->Show({nullptr, [&] { ++dismissed; }});
  RunFor(0.6);
  ASSERT_EQ(sim.stage().banners().size(), 1u);
  EXPECT_EQ(sim.stage().banners()[0].edge, platform::BannerEdge::Center);
  EXPECT_EQ(sim.stage().banners()[0].side, platform::BannerSide::Right);
  // The banner leaves the stage within the call, while its callback comes a frame later, the same
  // split as when an ad is closed.
  banner->Dismiss();
  EXPECT_TRUE(sim.stage().banners().empty());
  Step();
  EXPECT_EQ(dismissed, 1);
  // A dismissed banner can be shown again, but it has to load again before it appears.
  banner->Show({nullptr, [&] { ++dismissed; }});
  RunFor(0.6);
  EXPECT_EQ(sim.stage().banners().size(), 1u);
  banner.reset();
  EXPECT_TRUE(sim.stage().banners().empty());
  RunFor(0.5);
  EXPECT_EQ(dismissed, 1);  // gone with its object: nothing more is told
}

TEST_F(Simulated, AdiveryLoadsShowsAndTellsItsEventsToEveryHandler) {
  auto adivery = sim.adivery();
  std::vector<std::string> events;
  adivery->AddErrorHandler(
      [&](platform::AdiverySdk&, const platform::AdiveryError& e) { events.push_back("error:" + e.placementId); });
  // The returned number is the handle that RemoveHandler takes further down.
  const int closed = adivery->AddRewardedAdClosedHandler([&](platform::AdiverySdk&, const platform::AdiveryReward& r) {
    events.push_back(std::string(r.isRewarded ? "rewarded:" : "closed:") + r.placementId);
  });
  adivery->PrepareRewardedAd("v");  // before Configure: refused
  RunFor(0.6);
  EXPECT_EQ(events, std::vector<std::string>{"error:v"});
  adivery->Configure("app");
  adivery->PrepareRewardedAd("v");
  EXPECT_FALSE(adivery->IsLoaded("v"));
  RunFor(0.6);
  EXPECT_TRUE(adivery->IsLoaded("v"));
  adivery->Show("v");
  // Showing uses up the loaded ad at once, so a second Show needs a new load. That load starts
  // without another PrepareRewardedAd, as the check after the close shows.
  EXPECT_FALSE(adivery->IsLoaded("v"));
  RunFor(2.0);
  EXPECT_TRUE(sim.stage().PressClose());
  Step();
  EXPECT_EQ(events.back(), "rewarded:v");
  RunFor(0.6);
  EXPECT_TRUE(adivery->IsLoaded("v"));  // the next one, by itself

  adivery->RemoveHandler(closed);
  // With the Skipped ending the ad can be closed straight away, with no countdown to wait for. Had
  // the handler still been registered, "closed:v" would now be the last event.
  sim.settings().For(AdNetwork::Adivery, AdKind::Video).ending = SimulatedEnding::Skipped;
  adivery->Show("v");
  EXPECT_TRUE(sim.stage().PressClose());
  RunFor(0.2);
  EXPECT_EQ(events.back(), "rewarded:v");  // no handler left for it
  adivery->Show("not-prepared");
  Step();
  EXPECT_EQ(events.back(), "error:not-prepared");

  sim.settings().For(AdNetwork::Adivery, AdKind::Banner).answer = SimulatedAnswer::Error;
  auto banner = adivery->CreateBanner("b", platform::AdiveryBannerSize::Banner, platform::AdiveryBannerPosition::Top);
  banner->LoadAd();
  // Show is called while the load is still under way. The load fails, so nothing appears, and the
  // error goes to the handler added at the top.
  banner->Show();
  RunFor(0.6);
  EXPECT_EQ(events.back(), "error:b");
  EXPECT_TRUE(sim.stage().banners().empty());
  sim.settings().For(AdNetwork::Adivery, AdKind::Banner).answer = SimulatedAnswer::Fill;
  // Only the load is repeated. The banner appears without a second Show, so the earlier wish to be
  // shown has outlasted the failed load.
  banner->LoadAd();
  RunFor(0.6);
  ASSERT_EQ(sim.stage().banners().size(), 1u);
  EXPECT_EQ(sim.stage().banners()[0].edge, platform::BannerEdge::Top);
  banner->Hide();
  EXPECT_TRUE(sim.stage().banners().empty());
}

TEST(SimulatedServices, TheDesktopDefaultIsOneSimulatedSetUntilNetworksAreSetByHand) {
  testing_support::EngineHarness h;
  auto sim = platform::Services::simulatedAdNetworks();
  ASSERT_TRUE(sim);
  EXPECT_EQ(platform::Services::tapsell(), sim->tapsell());
  EXPECT_EQ(platform::Services::deema(), sim->deema());
  EXPECT_EQ(platform::Services::adivery(), sim->adivery());
  // Replacing a single network is enough for simulatedAdNetworks() to return nothing, because the
  // three services no longer come from one set. Installing a whole set brings it back and replaces
  // the scripted Tapsell as well.
  platform::Services::SetTapsell(platform::ScriptedTapsell::Create());
  EXPECT_FALSE(platform::Services::simulatedAdNetworks());
  auto own = std::make_shared<platform::SimulatedAdNetworks>();
  platform::Services::SetSimulatedAdNetworks(own);
  EXPECT_EQ(platform::Services::simulatedAdNetworks(), own);
  EXPECT_EQ(platform::Services::tapsell(), own->tapsell());
}

// The mediator against the simulated networks: a rewarded Tapsell video plays on the stage to its reward.
class MediatorOnSimulatedNetworks : public AdsTest {};

TEST_F(MediatorOnSimulatedNetworks, ARewardedVideoPlaysToItsCountdownsEndAndThanksTheUser) {
  platform::SimulatedAdSettings settings;
  settings.autoClose = true;
  auto sim = std::make_shared<platform::SimulatedAdNetworks>(settings);
  // Installed before Boot, so that the mediator finds this set when it starts and makes its first
  // request.
  platform::Services::SetSimulatedAdNetworks(sim);
  configure = [](KelvanePlugin& k) { k.tapsellUse = true; };
  KelvanePlugin& k = Boot();
  RunFor(1.0);  // the cached video has arrived
  k.ShowVideo(true);
  ASSERT_TRUE(sim->stage().current());
  EXPECT_EQ(sim->stage().current()->network, AdNetwork::Tapsell);
  EXPECT_TRUE(Toasts().empty());
  // This test keeps the default timings instead of the fixture's short ones, so the wait has to
  // outlast the default countdown. autoClose then ends the ad, and the thanks may appear only
  // after that.
  RunFor(5.2);
  EXPECT_FALSE(sim->stage().current());
  EXPECT_EQ(Toasts(), std::vector<std::string>{kThankYou});
  EXPECT_EQ(SdkNames(AdAction::Show, AdType::RewardedVideo), std::vector<std::string>{"Tapsell"});
}

}  // namespace
}  // namespace ads_test
