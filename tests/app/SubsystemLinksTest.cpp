// The player's links between subsystems that the folder order keeps apart: each reaches its target when the target
// is there, and does nothing when it is not.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/CrossAds.h"
#include "ads/TvCrossAds.h"
#include "app/SubsystemLinks.h"
#include "appstate/ValuesPasser.h"
#include "backend/BackendDefaults.h"
#include "backend/ServerConnectionController.h"
#include "cartoons/TvVideoManager.h"
#include "cartoons/UniwebviewManager.h"
#include "engine/http/Http.h"
#include "engine/http/ScriptedTransport.h"
#include "engine/object/GameObject.h"
#include "engine/video/VideoPlayer.h"
#include "hub/MainMenuController.h"
#include "platform/Services.h"
#include "platform/browser/ScriptedBrowser.h"
#include "tests/support/EngineTest.h"

using advertising::TvCrossAds;

namespace {

using engine::GameObject;

// Fixture with a fresh engine harness, a scripted browser and the links in place. The links are
// function objects held by the classes that need them, so the tests call them directly and watch
// what happens to the target objects.
class SubsystemLinks : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installed before any cartoon service exists, so that requests for its list go to the
    // scripted transport and not to the network.
    engine::Http::Install(std::make_unique<engine::ScriptedTransport>());
    // Shared between the service table and the fixture, so a test can inspect the very browser
    // that the links open.
    browser = std::make_shared<platform::ScriptedBrowser>();
    platform::Services::SetBrowser(browser);
    LinkSubsystems();
  }

  // The cartoon service with a TV list and its TV panel shown, and the mini TV with its player.
  void MakeCartoonsAndTv(std::vector<tvtoons> clips) {
    panel = GameObject::Create("TV");
    // The host and the panel are set in the callback, so they are in place before the frames below
    // run.
    cartoons = GameObject::Create("Cartoons")->AddComponent<UniwebviewManager>([&](UniwebviewManager& m) {
      m.toonsHost = "http://toons.test";
      m.tvPanel = panel;
    });
    GameObject* screen = GameObject::Create("Screen");
    // With playOnAwake off, a player that has an address or is playing got there through a link
    // and not by itself.
    screen->AddComponent<engine::VideoPlayer>([](engine::VideoPlayer& p) { p.playOnAwake = false; });
    screen->AddComponent<TvVideoManager>();
    h.StepFrames(2);  // Start registers the TV
    // Set after the two frames, so the test starts from these clips whatever the service did with
    // its list while starting.
    cartoons->tvtoonslist = std::move(clips);
    player = screen->GetComponent<engine::VideoPlayer>();
  }

  testing_support::EngineHarness h;
  std::shared_ptr<platform::ScriptedBrowser> browser;
  // This pointer and the two below belong to the scene, not to the fixture. They stay null in
  // tests that do not build the cartoon service.
  UniwebviewManager* cartoons = nullptr;
  GameObject* panel = nullptr;
  engine::VideoPlayer* player = nullptr;
};

TEST_F(SubsystemLinks, WithoutTheirTargetsTheLinksDoNothing) {
  // The link itself must be present even though its target is not. Callers can then call it
  // without testing for an empty function.
  ASSERT_TRUE(TvVideoManager::promotion.get().BannerScenesName);
  EXPECT_EQ(TvVideoManager::promotion.get().BannerScenesName(), "");
  const TvCrossAds::Tv& tv = TvCrossAds::tv.get();
  ASSERT_TRUE(tv.listEmpty && tv.hidePanelAndStop && tv.showVideo && tv.fetchListAgain);
  EXPECT_TRUE(tv.listEmpty());  // no cartoon service: nothing to show
  // These three return nothing; the test is that they come back without a target to act on.
  tv.hidePanelAndStop();
  tv.showVideo();
  tv.fetchListAgain();
  ASSERT_TRUE(CrossAd::CrossAds::browser.get());

  // No menu: the backend reads no hub host and its own app version; the developer switches show nothing.
  const auto& menu = velmora::ServerConnectionController::menu.get();
  ASSERT_TRUE(menu.hubHost && menu.appVersion);
  // Without a menu the host is empty, while the version falls back to the backend's own default.
  EXPECT_EQ(velmora::ServerConnectionController::HubHost(), "");
  EXPECT_EQ(menu.appVersion(), velmora::backend_defaults::kMenuAppVersion);
  const auto& switches = velmora::ValuesPasser::menuSwitches.get();
  ASSERT_TRUE(switches.enableCheat && switches.enableDebug);
  switches.enableCheat();
  switches.enableDebug();
  // No cartoon service: the menu finds no return scene.
  const auto& view = velmora::MainMenuController::cartoonView.get();
  ASSERT_TRUE(view.lastSceneIndex && view.setLastSceneIndex);
  EXPECT_EQ(view.lastSceneIndex(), 0);
  view.setLastSceneIndex(2);
}

// The link must find the service at the time of each call, in both directions: reading the index
// and writing it.
TEST_F(SubsystemLinks, TheMenuFindsTheReturnSceneTheMiniTvLeft) {
  MakeCartoonsAndTv({});
  cartoons->lastSceneIndex = 3;
  const auto& view = velmora::MainMenuController::cartoonView.get();
  EXPECT_EQ(view.lastSceneIndex(), 3);
  view.setLastSceneIndex(0);
  EXPECT_EQ(cartoons->lastSceneIndex, 0);
  // The same link is called again once the service is gone. It has to cope with a target that has
  // left as well as with one that never existed.
  engine::DestroyImmediate(cartoons->gameObject());
  EXPECT_EQ(view.lastSceneIndex(), 0);
}

TEST_F(SubsystemLinks, TheMiniTvReadsThePromotionsSceneList) {
  // A value other than the empty text that the link returns when no promotion exists.
  GameObject::Create("Promotion")->AddComponent<TvCrossAds>([](TvCrossAds& t) { t.BannerScenesName = "Cartoons,00"; });
  h.Step();
  EXPECT_EQ(TvVideoManager::promotion.get().BannerScenesName(), "Cartoons,00");
}

TEST_F(SubsystemLinks, ThePromotionReachesTheCartoonListTvPanelAndPlayer) {
  MakeCartoonsAndTv({});
  const TvCrossAds::Tv& tv = TvCrossAds::tv.get();
  EXPECT_TRUE(tv.listEmpty());
  // listEmpty follows the current list and is not fixed when the links are made.
  cartoons->tvtoonslist = {{"http://toons.test/tv/one.webm", "http://toons.test/one", 5}};
  EXPECT_FALSE(tv.listEmpty());

  // The first address of the entry is the clip that goes to the player; the second one is not used
  // here.
  tv.showVideo();
  EXPECT_EQ(player->url, "http://toons.test/tv/one.webm");

  // The panel is shown first, so that hiding it is a change the test can see.
  panel->SetActive(true);
  tv.hidePanelAndStop();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(player->isPlaying());
}

// As the scenes have it: the screen inside the hidden panel, so its manager has never started.
TEST_F(SubsystemLinks, TheTvInsideItsHiddenPanelPlaysOnItsFirstShow) {
  panel = GameObject::Create("TV");
  GameObject* screen = GameObject::Create("Screen");
  screen->transform().SetParent(&panel->transform(), false);
  screen->AddComponent<engine::VideoPlayer>([](engine::VideoPlayer& p) { p.playOnAwake = false; });
  screen->AddComponent<TvVideoManager>();
  // Hidden before the first frame, so the manager inside never gets its Start and does not
  // register as the instance.
  panel->SetActive(false);
  cartoons = GameObject::Create("Cartoons")->AddComponent<UniwebviewManager>([&](UniwebviewManager& m) {
    m.toonsHost = "http://toons.test";
    m.tvPanel = panel;
  });
  h.StepFrames(2);
  ASSERT_EQ(TvVideoManager::instance.get().get(), nullptr) << "an inactive screen has not started";
  cartoons->tvtoonslist = {{"http://toons.test/tv/one.webm", "http://toons.test/one", 5}};

  // The instance is still null at this call, so the link cannot reach the player through it. It
  // has to show the panel and hand over the address on its own, and both are checked before
  // another frame runs.
  TvCrossAds::tv.get().showVideo();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(screen->GetComponent<engine::VideoPlayer>()->url, "http://toons.test/tv/one.webm");
  h.StepFrames(2);
  EXPECT_NE(TvVideoManager::instance.get().get(), nullptr) << "once shown, the screen registers as usual";
}

TEST_F(SubsystemLinks, ThePromotedPageOpensInTheInAppBrowserAndHearsItsScript) {
  std::vector<std::string> heard;
  // The caller chooses only the two orientation options. The top bar, the back key and mixed
  // content are settled by the link, as the checks below show.
  CrossAd::CrossAds::browser.get()->Open("https://promo.test/game", {.keepLandscape = true, .keepPortrait = false},
                                         [&](const std::string& text) { heard.push_back(text); });
  // Must hold before openings[0] is read.
  ASSERT_EQ(browser->openings.size(), 1u);
  const platform::BrowserOptions& o = browser->openings[0].options;
  EXPECT_EQ(browser->openings[0].address, "https://promo.test/game");
  EXPECT_TRUE(o.hideTopBar);
  EXPECT_FALSE(o.backKeyToApp);
  EXPECT_TRUE(o.allowMixedContent);
  EXPECT_TRUE(o.keepLandscape);
  EXPECT_FALSE(o.keepPortrait);

  browser->PageSends("close_me");
  // The message from the page is looked for after two frames, not directly after it was sent.
  h.StepFrames(2);
  EXPECT_EQ(heard, std::vector<std::string>{"close_me"});

  CrossAd::CrossAds::browser.get()->Close();
  EXPECT_FALSE(browser->isOpen());
  // Closing through the link must reach the browser exactly once.
  EXPECT_EQ(browser->hideCount, 1);
}

}  // namespace
