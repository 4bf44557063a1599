/*
 * Covers what the mediator does around the networks: staying alone across scenes, fetching the
 * weights that share out the videos, showing banners by scene, choosing a full-screen source and
 * raising toasts. Tests set the switches in configure before Boot, because the mediator acts on
 * them as it starts. They then move through frames, time or scenes and read what the scripted
 * network, ad and toast fakes have recorded. Two tests go through the pause menu, with and without
 * a mediator.
 */
#include <map>
#include <string>
#include <vector>

#include "ads/TapsellScript.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/object/Transform.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "story/PauseMenuController.h"
#include "tests/ads/AdsFixture.h"

namespace ads_test {
namespace {

using engine::ScriptedAnswer;

// The package id is the last part of the path. The fake network matches on the full address, so
// this must equal what the mediator builds.
constexpr const char* kWeightsAddress = "http://ownads.storybook.example/ads/com.storybook.test";

TEST_F(AdsTest, TheFirstMediatorStaysForTheRunAndALaterSceneCopyRemovesItsObject) {
  KelvanePlugin& first = Boot();
  engine::GameObject* copy = nullptr;
  engine::SceneManager::LoadScene(1);
  Step();
  // A later scene brings its own copy; it goes with its whole object at the end of the frame.
  copy = MakeMediatorObject([](KelvanePlugin& k) { k.tapsellUse = true; });
  // Checked in the frame in which the copy appears: it may exist for a moment, but it must never
  // take over as the shared instance.
  EXPECT_EQ(KelvanePlugin::USE.get().get(), &first);
  // The Ref can tell that the object has been destroyed, which the raw pointer cannot, so only the
  // Ref is read after the next step.
  engine::Ref<engine::GameObject> copyRef(copy);
  Step();
  EXPECT_FALSE(copyRef);
  EXPECT_EQ(KelvanePlugin::USE.get().get(), &first);
  // The copy had Tapsell switched on and the first mediator did not. A script here, or any
  // initialization of the network, would mean that the copy had acted or passed on its settings.
  EXPECT_FALSE(first.tapsell);  // the copy's Start did nothing
  EXPECT_TRUE(tapsell->initializedWith.empty());
  ChangeScene(2);
  EXPECT_EQ(KelvanePlugin::USE.get().get(), &first);
}

TEST_F(AdsTest, ThePanelCamerasTakeTheAspectOfTheScreensShape) {
  struct Case {
    int width, height;
    float aspect;
  };
  // Portrait uses 0.625, which is 10/16, and landscape uses 1.6, which is 16/10. The values are
  // fixed and not computed from the pixels: 1080 by 1920 would be 0.5625. A square screen counts
  // as landscape.
  for (const Case c : {Case{1080, 1920, 0.625f}, Case{1920, 1080, 1.6f}, Case{1000, 1000, 1.6f}}) {
    // Every case needs a new engine, because the first mediator stays for the whole run. The
    // resolution is set before Boot so that it is in place when the cameras get their aspect.
    SetUp();
    engine::Screen::SetResolution(c.width, c.height);
    Boot();
    for (int panel : {3, 4, 5})
      EXPECT_FLOAT_EQ(Panel(panel)->transform().GetChild(0)->gameObject()->GetComponent<engine::Camera>()->aspect(),
                      c.aspect)
          << c.width << "x" << c.height << " panel " << panel;
  }
}

TEST_F(AdsTest, TheWeightsAreFetchedOnceFromTheAddressWithThePackageIdAndStoredAsReceived) {
  net->Answer(kWeightsAddress, ScriptedAnswer::Ok("213"));
  KelvanePlugin& k = Boot();
  Settle();
  ASSERT_EQ(net->requests().size(), 1u);
  EXPECT_EQ(net->requests()[0].request.url, kWeightsAddress);
  EXPECT_EQ(k.adsWeightUrl, kWeightsAddress);
  EXPECT_EQ(engine::Prefs::GetString("adsWeight"), "213");
  // A second call in the same run must send nothing, so the request count stays at 1.
  k.SetAdsWeight();
  Settle();
  EXPECT_EQ(net->requests().size(), 1u);
}

TEST_F(AdsTest, AFailedWeightsFetchKeepsTheStoredValueAndLogsTheError) {
  engine::Prefs::SetString("adsWeight", "900");
  // The body of an error answer must not reach the store; the earlier "900" stays in use.
  net->Answer(kWeightsAddress, ScriptedAnswer::Status(500, "oops"));
  engine::LogCapture log;
  Boot();
  Settle();
  EXPECT_EQ(engine::Prefs::GetString("adsWeight"), "900");
  EXPECT_TRUE(log.Contains("HTTP error 500"));
}

TEST_F(AdsTest, AnOverlongWeightsAnswerIsNotStored) {
  engine::Prefs::SetString("adsWeight", "900");
  // The answer has a success status and consists of digits only, so its length is the one thing
  // that can rule it out.
  net->Answer(kWeightsAddress, ScriptedAnswer::Ok(std::string(4096, '1')));
  Boot();
  Settle();
  EXPECT_EQ(engine::Prefs::GetString("adsWeight"), "900");
}

TEST_F(AdsTest, AWeightsAddressWithoutHttpIsNotFetched) {
  configure = [](KelvanePlugin& k) { k.adsWeightUrl = "ownads/ads/"; };
  KelvanePlugin& k = Boot();
  Settle();
  EXPECT_TRUE(net->requests().empty());
  // The address also stays as configured: the package id is not appended when there is no http to
  // fetch from.
  EXPECT_EQ(k.adsWeightUrl, "ownads/ads/");
}

TEST_F(AdsTest, TheTapsellBannerIsRequestedThreeSecondsAfterStartUpAndFollowsItsSceneFlags) {
  configure = [](KelvanePlugin& k) {
    k.tapsellUse = k.tapsellBannerUse = true;
    k.horizontalGravity = platform::TapsellGravity::Top;
    k.verticalGravity = platform::TapsellGravity::Right;
    k.tapsellBannerScenes = "01";  // shown at index 1, hidden at 0 and, being short, at 2
  };
  KelvanePlugin& k = Boot();
  // The two waits bracket the delay: nothing after 2.9 seconds, one request once 3.1 seconds have
  // passed.
  RunFor(2.9);
  EXPECT_TRUE(tapsell->bannerRequests.empty());
  RunFor(0.2);
  ASSERT_EQ(tapsell->bannerRequests.size(), 1u);
  EXPECT_EQ(tapsell->bannerRequests[0].zoneId, k.tapsellBannerZoneId);
  EXPECT_EQ(tapsell->bannerRequests[0].type, platform::TapsellBannerType::Banner320x50);
  EXPECT_EQ(tapsell->bannerRequests[0].horizontal, platform::TapsellGravity::Top);
  EXPECT_EQ(tapsell->bannerRequests[0].vertical, platform::TapsellGravity::Right);
  // Each character of the flags belongs to the scene with that build index. With "01", scene 1
  // shows the banner, scene 2 lies past the end and hides it, and scene 0 hides it again, which
  // makes one show and two hides.
  ChangeScene(1);
  ChangeScene(2);
  ChangeScene(0);
  EXPECT_EQ(tapsell->bannerShows, std::vector<std::string>{k.tapsellBannerZoneId});
  EXPECT_EQ(tapsell->bannerHides, (std::vector<std::string>{k.tapsellBannerZoneId, k.tapsellBannerZoneId}));
}

TEST_F(AdsTest, DeemaAndAdiveryBannersFollowTheirSceneFlagsOnlyWithBothSwitchesOn) {
  configure = [](KelvanePlugin& k) {
    k.deemaUse = k.deemaBannerUse = true;
    k.adiveryUse = k.adiveryBannerUse = true;
    k.deemaBannerScenes = "011";
    k.adiveryBannerScenes = "0x1";  // any character but "1" hides
    k.tapsellBannerUse = true;      // Tapsell itself is off: nothing of it
    k.tapsellBannerScenes = "111";
  };
  Boot();
  // At index 1 Deema's flag is "1" and Adivery's is "x", so one shows and the other hides. Index 2
  // shows both and index 0 hides both, which gives the running counts below.
  ChangeScene(1);
  EXPECT_EQ(deema->bannerShows, 1);
  EXPECT_EQ(adivery->bannerHides, 1);
  ChangeScene(2);
  EXPECT_EQ(deema->bannerShows, 2);
  EXPECT_EQ(adivery->bannerShows, 1);
  ChangeScene(0);
  EXPECT_EQ(deema->bannerDismisses, 1);
  EXPECT_EQ(adivery->bannerHides, 2);
  EXPECT_TRUE(tapsell->bannerShows.empty());
  EXPECT_TRUE(tapsell->bannerHides.empty());
}

TEST_F(AdsTest, RestartingTheStoryFromThePauseMenuShowsAFullScreenAd) {
  configure = [](KelvanePlugin& k) { k.tapsellUse = k.tapsellFullScreenBannerUse = true; };
  Boot();
  ChangeScene(2);
  // Counted after the scene change, which may itself ask for a full-screen ad, so that only the
  // restart is measured.
  const size_t before = AdEvents(AdAction::Request, AdType::Interstitial).size();
  PauseMenuController* menu = engine::GameObject::Create("Pause")->AddComponent<PauseMenuController>();
  menu->RestartGame();
  // The request is made inside RestartGame, before the new scene loads in the next frame.
  EXPECT_EQ(AdEvents(AdAction::Request, AdType::Interstitial).size(), before + 1);
  Step();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 1);
}

// Boot is left out, so no mediator exists. The menu must cope with that and still load the story
// at index 1.
TEST_F(AdsTest, ThePauseMenuRestartsTheStoryWithoutAMediator) {
  ChangeScene(2);
  PauseMenuController* menu = engine::GameObject::Create("Pause")->AddComponent<PauseMenuController>();
  menu->RestartGame();
  Step();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 1);
  EXPECT_TRUE(events->ads.empty());
}

TEST_F(AdsTest, TheFullScreenChoiceIsUniformOverTheReadySourcesInTheirFixedOrder) {
  configure = [](KelvanePlugin& k) {
    k.tapsellUse = k.tapsellFullScreenBannerUse = true;
    k.deemaUse = k.deemaFullScreenBannerUse = true;
    k.adiveryUse = k.adiveryFullScreenUse = true;
  };
  KelvanePlugin& k = Boot();
  constexpr int kDraws = 3000;
  for (int i = 0; i < kDraws; ++i) k.ShowFullScreenBanner();
  std::map<std::string, int> count;
  for (const std::string& name : SdkNames(AdAction::Request, AdType::Interstitial)) ++count[name];
  // The sum equals the number of calls, so every call asked exactly one source and none was left
  // without a request.
  EXPECT_EQ(count["Tapsell"] + count["Deema"] + count["Adivery"], kDraws);
  // Seven standard deviations of a share over 3000 draws.
  for (const char* sdk : {"Tapsell", "Deema", "Adivery"}) EXPECT_NEAR(count[sdk] / double(kDraws), 1.0 / 3, 0.06) << sdk;

  // One source ready: no draw, always that one.
  events->ads.clear();
  // The switches are read on each call, so turning two sources off after start-up takes effect at
  // once and leaves only Deema.
  k.tapsellFullScreenBannerUse = false;
  k.adiveryFullScreenUse = false;
  for (int i = 0; i < 5; ++i) k.ShowFullScreenBanner();
  EXPECT_EQ(SdkNames(AdAction::Request, AdType::Interstitial), std::vector<std::string>(5, "Deema"));
}

TEST_F(AdsTest, ToastsAreLongForTimeOneAndShortOtherwise) {
  KelvanePlugin& k = Boot();
  // The second argument selects the duration and is not a number of seconds: 1 means long, and 0
  // stands here for the other values.
  k.MakeToast("a", 1);
  k.MakeToast("b", 0);
  ASSERT_EQ(toast->shown.size(), 2u);
  EXPECT_EQ(toast->shown[0].duration, platform::ToastDuration::Long);
  EXPECT_EQ(toast->shown[1].duration, platform::ToastDuration::Short);
}

}  // namespace
}  // namespace ads_test
