// The overlay and the menu ad banner against the real content server on loopback, over libcurl.
#include <filesystem>

#include "ads/MenuAdBanner.h"
#include "backend/ServerConnectionController.h"
#include "engine/http/CurlTransport.h"
#include "tests/ads/CrossAdsFixture.h"
#include "tests/server/ServerProcess.h"

namespace {

using namespace cross_test;
using CrossAd::CrossAds;

// Runs the components against a server process of its own for each test, and uses that server's
// request log as the evidence of what was sent.
class CrossAdsLoopback : public CrossAdsTest {
 protected:
  void SetUp() override {
    CrossAdsTest::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
    // server.
    ASSERT_TRUE(server.Start());
    // Installed last, so that curl is the transport in place when the test body starts.
    engine::Http::Install(std::make_unique<engine::CurlTransport>());
  }
  // Counts by the start of the path, because the rest of it varies, for example with the id of the
  // ad.
  int Logged(const std::string& prefix) const {
    int n = 0;
    for (const auto& line : server.RequestLines())
      n += std::string(line.at("path").as_string()).starts_with(prefix) ? 1 : 0;
    return n;
  }
  server_tests::ServerProcess server;
};

TEST_F(CrossAdsLoopback, TheOverlayShowsItsBannerAndReportsShowingsAndPresses) {
  const std::string host = server.Base("cross_promotion");
  CrossAds* display = BuildOverlay([&](CrossAds& c) {
    c.crossPromotionHost = host;
    c.BannerActive = c.QuadActive = true;
    c.BannerScenes = c.VerticalScenes = "1#1#1";
  });
  // Downloads take real time, so the test steps until both conditions hold or the wait gives up.
  // The other lists are then compared without any further waiting.
  ASSERT_TRUE(StepUntilRealTime([&] { return display->ourAdsBannerDownloaded && display->quadList.size() == 8; }));
  EXPECT_EQ(display->iconList.size(), 10u);
  EXPECT_EQ(display->bannerList.size(), 2u);
  EXPECT_EQ(display->videoList.size(), 1u);
  EXPECT_EQ(display->Quadpage.size(), 2u);
  EXPECT_TRUE(display->Banner->activeSelf());
  // Showings may be reported more than once, so this asks for at least one; the single press below
  // must give exactly one click event.
  ASSERT_TRUE(StepUntilRealTime([&] { return Logged("/ads/showevent/") >= 1; }));

  engine::GameObject* picture = display->transform()->Find("AdsCanvas/Panel/Banner/Picture")->gameObject();
  picture->GetComponent<engine::Button>()->onClick.Invoke();
  ASSERT_TRUE(StepUntilRealTime([&] { return Logged("/ads/clickevent/") == 1; }));
  ASSERT_EQ(system->openedAddresses.size(), 1u);
  const std::string& opened = system->openedAddresses[0];
  // Either address is accepted, the store link or the web link, since both are valid targets for
  // this banner.
  EXPECT_TRUE(opened == "bazaar://details?id=com.example.banner" || opened == "https://example.com/banner") << opened;
  // The banner's picture came from the host's picture folder.
  EXPECT_GE(Logged("/storage/images/cross_banner_"), 1);
}

TEST_F(CrossAdsLoopback, TheMenuBannerReadsItsListAndCachesItsPicture) {
  // Only this controller is given the server's host. The menu banner built below receives
  // callbacks and no address.
  engine::GameObject::Create("Server")->AddComponent<velmora::ServerConnectionController>(
      [&](velmora::ServerConnectionController& c) { c.adsHost = server.Base("ads"); });
  engine::GameObject* menu = engine::GameObject::Create("Menu");
  engine::GameObject* full = engine::GameObject::Create("Full");
  full->transform().SetParent(&menu->transform(), false);
  AddPicture(full->transform(), "Picture");
  std::vector<int32_t> states;
  velmora::ads selected;
  // Callbacks stand in for the menu: states keeps each reported load state in order, selected
  // holds the last ad handed over, and full is the object offered as the banner.
  auto* banner = menu->AddComponent<velmora::MenuAdBanner>([&](velmora::MenuAdBanner& b) {
    b.menu.setAdLoadState = [&](int32_t s) { states.push_back(s); };
    b.menu.setSelectedAD = [&](const velmora::ads& a) { selected = a; };
    b.menu.AdsBanner = [full] { return full; };
  });
  Step();
  banner->getAds_v2();
  // The check for an empty list comes first because back() must not be called before a state has
  // arrived.
  ASSERT_TRUE(StepUntilRealTime([&] { return !states.empty() && states.back() == velmora::MenuAdBanner::Ready; }));
  EXPECT_EQ(banner->iconList.size(), 3u);
  // The file name is worked out from the ad's id and icon, and may be absent, so it is asserted
  // before being used to look in the data folder.
  const std::optional<std::string> cached = velmora::MenuAdBanner::CacheFileName(selected.id, selected.icon);
  ASSERT_TRUE(cached);
  EXPECT_TRUE(std::filesystem::exists(harness().dataFolder() / *cached));
  banner->OnBannerPressed(selected);
  // The slash after the id makes the match exact: without it, id 1 would also count a click on id
  // 12.
  ASSERT_TRUE(StepUntilRealTime([&] { return Logged("/ads/clickevent/" + std::to_string(selected.id) + "/") == 1; }));
}

}  // namespace
