// The mediator against the content server's own-ads host over real HTTP: the sample lists and weights are
// what the mediator reads, and each picture is downloaded once.
#include <filesystem>
#include <memory>
#include <string>

#include "ads/KelvanePlugin.h"
#include "engine/http/CurlTransport.h"
#include "engine/http/Http.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "platform/Services.h"
#include "platform/adnetworks/ScriptedAdivery.h"
#include "platform/adnetworks/ScriptedDeema.h"
#include "platform/adnetworks/ScriptedTapsell.h"
#include "platform/analytics/RecordingProgressionAnalytics.h"
#include "platform/system/RecordingSystem.h"
#include "tests/ads/AdsFixture.h"
#include "tests/server/ServerProcess.h"
#include "tests/support/EngineTest.h"

using advertising::KelvanePlugin;

namespace {

// Boots the mediator with its weights and its three own-ad lists pointed at a local server, so
// that the server's log can tell a download from a picture read from disk.
class OwnAdsLoopback : public ads_test::AdsTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Start());
    AdsTest::SetUp();
    engine::Http::Install(std::make_unique<engine::CurlTransport>());
    systemService->packageId = "com.example.storybook";
    const std::string host = server.Base("own_ads");
    // The host is captured by value because the stored function outlives this local string.
    configure = [host](KelvanePlugin& k) {
      k.adsWeightUrl = host + "/ads/";
      k.ourAdsBannerUse = k.ourAdsIconUse = k.ourAdsFullScreenUse = true;
      k.ourAdsBannerUrl = host + "/ads/ads.json";
      k.ourAdsIconUrl = host + "/icon/icon.json";
      k.ourAdsFullScreenUrl = host + "/fullscreenads/fullscreenads.json";
      k.ourAdsBannerScenes = "1";
    };
  }
  int PictureFetches() const {
    int n = 0;
    for (const auto& line : server.RequestLines()) {
      const std::string path(line.at("path").as_string());
      // The length test keeps size() - 4 from wrapping round on a short path. Only requests ending
      // in ".png" count, so reads of the JSON lists are left out.
      n += path.size() > 4 && path.substr(path.size() - 4) == ".png";
    }
    return n;
  }
  bool AllDownloaded() {
    // The plugin may not exist yet, so a null pointer counts as not downloaded.
    KelvanePlugin* k = KelvanePlugin::USE.get().get();
    return k && k->ourAdsBannerDownloaded && k->ourAdsIconDownloaded && k->ourAdsFullScreenDownloaded;
  }
  server_tests::ServerProcess server;
};

TEST_F(OwnAdsLoopback, TheSampleListsAndWeightsLoadAndEachPictureIsDownloadedOnce) {
  KelvanePlugin& k = Boot();
  // The weights come by a request of their own and can arrive after the pictures, so the wait
  // covers both.
  ASSERT_TRUE(StepUntilRealTime([&] { return AllDownloaded() && engine::Prefs::HasKey("adsWeight"); }));
  EXPECT_EQ(engine::Prefs::GetString("adsWeight"), "213");
  EXPECT_TRUE(Panel(3)->activeSelf());
  // rfind with position 0 looks only at the start of the text, so this checks that each picture
  // address begins with the local host.
  for (const std::string& address : {k.ourAdsBannerImageUrl, k.ourAdsIconImageUrl, k.ourAdsFullScreenImageUrl})
    EXPECT_EQ(address.rfind(server.Base("own_ads"), 0), 0u) << address;
  Pressable(3)->GetComponent<engine::Button>()->onClick.Invoke();
  ASSERT_EQ(systemService->openedAddresses.size(), 1u);
  const std::string& opened = systemService->openedAddresses[0];
  EXPECT_TRUE(opened == "bazaar://details?id=com.example.own1" || opened == "https://example.com/own") << opened;

  const int fetched = PictureFetches();
  // One picture for each of the three lists: banner, icon and full screen.
  EXPECT_EQ(fetched, 3);
  // Each call reads its list again and may pick a different ad, so the number of new downloads
  // isn't known in advance.
  k.SetOurAdsBanner();
  k.SetOurAdsIcon();
  k.SetOurAdsFullScreen();
  ASSERT_TRUE(StepUntilRealTime([&] { return AllDownloaded(); }));
  // The lists were read again; a picture picked again came from the data folder.
  int cachedFiles = 0;
  for (const auto& entry : std::filesystem::directory_iterator(harness().dataFolder()))
    cachedFiles += entry.path().filename().string().rfind("ourads_", 0) == 0;
  // The first round left three files, so each file beyond those must account for one more fetch.
  // If the second round picks one new picture, there are 4 files and 4 fetches; if it repeats the
  // same three, both stay at 3.
  EXPECT_EQ(PictureFetches(), fetched + (cachedFiles - 3));
}

}  // namespace
