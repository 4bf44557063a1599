// The cartoon promotion: the user segment drawn once and reported, the advertisement on the start menu in
// either start order, the way into the cartoons, and the instant cartoon's episode by segment.
#include <gtest/gtest.h>

#include "ads/OurAdsIconAnimation.h"
#include "ads/VelmoraAdsController.h"
#include "appstate/ValuesPasser.h"
#include "engine/core/Screen.h"
#include "engine/media/Sprite.h"
#include "engine/media/Texture.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "platform/Services.h"
#include "platform/analytics/RecordingEventAnalytics.h"
#include "platform/system/RecordingSystem.h"
#include "shell/AnalyticsManager.h"
#include "story/GameManager.h"
#include "story/startmenu.h"
#include "tests/support/EngineTest.h"

using advertising::VelmoraAdsController;
using advertising::OurAdsIconAnimation;

namespace {

using engine::GameObject;
using engine::SceneManager;
using testing_support::EngineHarness;
using testing_support::HarnessOptions;

// Which of the two components is added first in scene "00", and so which one the other finds
// already there.
enum class Order { StartMenuFirst, ControllerFirst };

// The build: "splash", "00", pages 2 to 16, "Cartoons" at 17, "VelmoraScene".
struct Story {
  Order order = Order::StartMenuFirst;
  bool controllerInStartMenu = false;
  GameManager* gm = nullptr;

  // The scene loaders capture this, so the Story must stay in place for as long as its scenes are
  // loaded. They read order and controllerInStartMenu when the scene loads, not when the list is
  // built.
  HarnessOptions Options() {
    HarnessOptions o;
    o.buildList.push_back({"splash", [] {}});
    o.buildList.push_back({"00", [this] {
                             GameObject::Create("InstanceToon")->AddComponent<engine::SpriteRenderer>();
                             if (order == Order::ControllerFirst && controllerInStartMenu) MakeController();
                             GameObject::Create("StartMenu")->AddComponent<startmenu>();
                             if (order == Order::StartMenuFirst && controllerInStartMenu) MakeController();
                             Page();
                           }});
    // Position in the list is the build index: "splash" is 0, "00" is 1, and these fifteen pages
    // fill 2 to 16, so page3 has index 3 and "Cartoons" lands on 17. An entry added before that
    // point would shift it.
    for (int i = 2; i <= 16; ++i) o.buildList.push_back({"page" + std::to_string(i), [this] { Page(); }});
    o.buildList.push_back({"Cartoons", [] {}});
    o.buildList.push_back({"VelmoraScene", [] {}});
    return o;
  }
  void Page() {
    // Each page load replaces gm with the new page's manager. The two URLs differ so that a test
    // can tell which episode was chosen.
    gm = GameObject::Create("GameManager")->AddComponent<GameManager>([](GameManager& g) {
      g.instantEpisodeUrlA = "episode-a";
      g.instantEpisodeUrlB = "episode-b";
    });
  }
  static VelmoraAdsController* MakeController() {
    GameObject* root = GameObject::Create("VelmoraAds");
    GameObject* panel = GameObject::Create("AdPanel");
    panel->transform().SetParent(&root->transform(), false);
    // The panel starts hidden and the loader is left as created, so a visible panel or a hidden
    // loader in a test is the controller's own doing.
    panel->SetActive(false);
    GameObject* loader = GameObject::Create("Loader");
    loader->transform().SetParent(&root->transform(), false);
    auto red = std::make_shared<engine::Texture>(1, 1);
    auto blue = std::make_shared<engine::Texture>(2, 2);
    return root->AddComponent<VelmoraAdsController>([&](VelmoraAdsController& c) {
      c.adPanel = panel;
      c.LoaderUi = loader;
      // Index 0 is the picture for segment A; index 1 serves B and, as a later test shows, other
      // stored values too.
      c.intanceToonImgs = {engine::Sprite::Create(red), engine::Sprite::Create(blue)};
    });
  }
};

class CartoonPromotion : public testing_support::EngineTest {
 protected:
  // The services come after the restart because the analytics object has to be created in the new
  // engine.
  void Begin(Story& s) {
    Restart(s.Options());
    Services();
  }
  void Services() {
    system = std::make_shared<platform::RecordingSystem>();
    platform::Services::SetSystem(system);
    analytics = std::make_shared<platform::RecordingEventAnalytics>();
    platform::Services::SetEventAnalytics(analytics);
    auto* facade = GameObject::Create("Analytics")->AddComponent<shell::AnalyticsManager>();
    // The object must survive scene loads, or the first Load would remove the path by which events
    // reach the recorder.
    engine::DontDestroyOnLoad(facade->gameObject());
    // The facade first asks for a dependency check. The test waits until that request is pending
    // and then answers it, as there would be nothing to complete before.
    ASSERT_TRUE(RunUntil([&] { return analytics->checkPending(); }, 1.0));
    analytics->Complete(platform::DependencyStatus::Available);
  }
  // The tests that step once already see the new scene active; the second frame gives its
  // components more time before anything is checked.
  void Load(const std::string& name) {
    SceneManager::LoadScene(name);
    StepFrames(2);
  }
  int Count(const std::string& name) const { return analytics->Count(name); }
  VelmoraAdsController* Controller() const { return VelmoraAdsController::instance.get().get(); }

  std::shared_ptr<platform::RecordingSystem> system;
  std::shared_ptr<platform::RecordingEventAnalytics> analytics;
};

// Uses no fixture, because it needs two engine runs one after the other on the same folder, where
// the prefs are kept.
TEST(CartoonPromotionRuns, TheSegmentIsDrawnOnceStoredAndReportedOnlyThen) {
  auto Controller = [] { return VelmoraAdsController::instance.get().get(); };
  testing_support::TempFolder folder;
  std::string first;
  {
    // The enclosing block ends this run before the second harness opens the same folder.
    EngineHarness run(folder.path(), HarnessOptions{});
    auto analyticsA = std::make_shared<platform::RecordingEventAnalytics>();
    platform::Services::SetEventAnalytics(analyticsA);
    GameObject::Create("Analytics")->AddComponent<shell::AnalyticsManager>();
    ASSERT_TRUE(run.RunUntil([&] { return analyticsA->checkPending(); }, 1.0));
    analyticsA->Complete(platform::DependencyStatus::Available);
    Story::MakeController();
    run.StepFrames(2);
    first = Controller()->UserSegment;
    ASSERT_TRUE(first == "A" || first == "B");
    // A fresh draw is reported in two ways: by an event named after the segment itself, and as the
    // "value" parameter of a single app-open event.
    EXPECT_EQ(analyticsA->Count(first), 1);
    const auto events = analyticsA->events();
    int appOpen = 0;
    for (const auto& e : events)
      if (e.name == platform::EventAnalytics::kEventAppOpen) {
        ++appOpen;
        ASSERT_EQ(e.parameters.size(), 1u);
        EXPECT_EQ(e.parameters[0], platform::AnalyticsParameter("value", first));
      }
    EXPECT_EQ(appOpen, 1);
  }
  HarnessOptions second;
  // Another seed, so the second run does not simply repeat the first one's random numbers; the
  // segment has to come from the stored prefs.
  second.seed = 777;
  EngineHarness again(folder.path(), second);
  auto analyticsB = std::make_shared<platform::RecordingEventAnalytics>();
  platform::Services::SetEventAnalytics(analyticsB);
  Story::MakeController();
  again.StepFrames(2);
  EXPECT_EQ(Controller()->UserSegment, first);
  EXPECT_TRUE(analyticsB->events().empty());
}

// A fixed seed makes the count exact; the bounds lie five standard deviations out.
TEST_F(CartoonPromotion, BothSegmentsAreEquallyLikely) {
  VelmoraAdsController* c = Story::MakeController();
  StepFrames(1);
  int a = 0;
  for (int i = 0; i < 400; ++i) {
    // A stored segment is kept, so without deleting the key all 400 rounds would return the first
    // draw.
    engine::Prefs::DeleteKey(VelmoraAdsController::kSegmentKey);
    c->SetUserSegment();
    a += c->UserSegment == "A" ? 1 : 0;
    EXPECT_EQ(engine::Prefs::GetString(VelmoraAdsController::kSegmentKey), c->UserSegment);
  }
  // For 400 draws at one half the mean is 200 and the standard deviation is the square root of 400
  // × 0.25, which is 10; five of them make the 50.
  EXPECT_NEAR(a, 200, 50);
}

class StartOrder : public CartoonPromotion, public ::testing::WithParamInterface<Order> {};

// The start menu and the controller need each other, and either may start first. The advertisement
// has to open when the second one arrives, and the count of 1 rules out both of them opening it.
TEST_P(StartOrder, TheAdvertisementOpensOnceWhicheverStartsSecond) {
  Story s;
  s.order = GetParam();
  s.controllerInStartMenu = true;
  Begin(s);
  // Stored before the scene creates the controller, so no draw takes place and the event name is
  // known to end in B.
  engine::Prefs::SetString(VelmoraAdsController::kSegmentKey, "B");
  Load("00");
  ASSERT_TRUE(Controller());
  EXPECT_TRUE(Controller()->adPanel->activeSelf());
  EXPECT_FALSE(Controller()->LoaderUi->activeSelf());
  EXPECT_EQ(Count("VelmoraFullscreenAdShowB"), 1);
}

INSTANTIATE_TEST_SUITE_P(Orders, StartOrder, ::testing::Values(Order::StartMenuFirst, Order::ControllerFirst));

TEST_F(CartoonPromotion, ComingBackFromTheCartoonsShowsNoAdvertisement) {
  Story s;
  Begin(s);
  engine::Prefs::SetString(VelmoraAdsController::kSegmentKey, "A");
  // Made outside the start menu this time. The same controller stays alive through all the loads
  // below and judges each arrival at "00" by the scene it came from.
  Story::MakeController();
  Load("page3");
  Load("00");
  EXPECT_EQ(Count("VelmoraFullscreenAdShowA"), 1);
  // Hidden by hand, so that an inactive panel after the return from VelmoraScene means it was not
  // opened again.
  Controller()->HideAd();
  Load("VelmoraScene");
  Load("00");
  EXPECT_EQ(Count("VelmoraFullscreenAdShowA"), 1);
  EXPECT_FALSE(Controller()->adPanel->activeSelf());
  // An ordinary page in between makes the advertisement due again, so the count rises to 2: the
  // cartoons hold it back for that one return only.
  Load("page5");
  Load("00");
  EXPECT_EQ(Count("VelmoraFullscreenAdShowA"), 2);
  // The start menu's InstanceToon shows the segment's picture.
  auto* toon = GameObject::Find("InstanceToon")->GetComponent<engine::SpriteRenderer>();
  EXPECT_EQ(toon->sprite, Controller()->intanceToonImgs[0]);
}

TEST_F(CartoonPromotion, LoadVelmoraGameSendsItsEventsInOrder) {
  Story s;
  Begin(s);
  engine::Prefs::SetString(VelmoraAdsController::kSegmentKey, "B");
  // The overlay gets two children, with AdsCanvas as the second; LoadVelmoraGame is expected to
  // switch that one off.
  GameObject* overlay = GameObject::Create("CrossAds");
  engine::DontDestroyOnLoad(overlay);
  GameObject::Create("First")->transform().SetParent(&overlay->transform(), false);
  GameObject* second = GameObject::Create("AdsCanvas");
  second->transform().SetParent(&overlay->transform(), false);
  // Starts from portrait, so that the landscape orientation checked below can only come from a
  // change made after this.
  engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
  Story::MakeController();
  Load("00");
  // Loading the start menu has already sent events. Remembering their number lets the comparison
  // cover just those sent by LoadVelmoraGame.
  const size_t before = analytics->events().size();
  Controller()->LoadVelmoraGame();
  const auto names = analytics->names();
  EXPECT_EQ(std::vector<std::string>(names.begin() + static_cast<std::ptrdiff_t>(before), names.end()),
            (std::vector<std::string>{"StartCartoonB", "StartCartoonFromBannerAdB", "ClickOnVelmoraAdCloseButtonB"}));
  EXPECT_FALSE(second->activeSelf());
  EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::LandscapeLeft);
  // The events, the hidden canvas and the orientation are there as soon as the call returns; the
  // scene itself changes in the next frame.
  StepFrames(1);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "VelmoraScene");
}

TEST_F(CartoonPromotion, GoingToTheCartoonsLoadsScene17) {
  Story s;
  Begin(s);
  Story::MakeController();
  Load("00");
  Controller()->gotoToons();
  StepFrames(1);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 17);
  // No segment was stored, so it was drawn at random, and the expected event names are built from
  // whatever came out.
  const std::string seg = Controller()->UserSegment;
  EXPECT_EQ(Count("StartCartoon" + seg), 1);
  EXPECT_EQ(Count("StartCartoonFromBannerAd" + seg), 1);
}

TEST_F(CartoonPromotion, WithoutInternetTheAdvertisementIsNotOffered) {
  Story s;
  Begin(s);
  // Set after Begin, which creates the recording system, and before the controller exists, so the
  // controller never sees a connection.
  system->reachability = platform::NetworkReachability::NotReachable;
  Story::MakeController();
  Load("00");
  EXPECT_FALSE(Controller()->bannerDownloaded);
  EXPECT_FALSE(Controller()->LoaderUi->activeSelf());
  EXPECT_FALSE(Controller()->adPanel->activeSelf());
  EXPECT_EQ(Count("VelmoraFullscreenAdShow" + Controller()->UserSegment), 0);
}

// A stored segment with the animation id and the episode URL that GotoLevel should leave in
// ValuesPasser.
struct SegmentCase {
  const char* stored;
  int id;
  const char* url;
};

class InstantCartoon : public CartoonPromotion, public ::testing::WithParamInterface<SegmentCase> {};

TEST_P(InstantCartoon, TheEpisodeFollowsTheSegment) {
  Story s;
  Begin(s);
  engine::Prefs::SetString(VelmoraAdsController::kSegmentKey, GetParam().stored);
  Story::MakeController();
  Load("page3");
  // The controller must be gone before GotoLevel runs in this same frame, hence the immediate
  // destruction. The game manager then has to choose an episode with no controller to ask.
  if (std::string(GetParam().stored).empty()) engine::DestroyImmediate(Controller()->gameObject());
  // "VelmoraSceneInstance" is not in the build list. GotoLevel takes it as the request for the
  // instant cartoon, fills in ValuesPasser and loads "VelmoraScene".
  s.gm->GotoLevel("VelmoraSceneInstance");
  StepFrames(1);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "VelmoraScene");
  EXPECT_EQ(velmora::ValuesPasser::LastAnimClick.get(), GetParam().id);
  EXPECT_EQ(velmora::ValuesPasser::instanceUrl.get(), GetParam().url);
}

// Only A leads to 163 and episode-a; the other rows all share 168 and episode-b.
INSTANTIATE_TEST_SUITE_P(Segments, InstantCartoon,
                         ::testing::Values(SegmentCase{"A", 163, "episode-a"}, SegmentCase{"B", 168, "episode-b"},
                                           SegmentCase{"C", 168, "episode-b"}, SegmentCase{"", 168, "episode-b"}));

TEST_F(CartoonPromotion, AnOtherStoredSegmentActsAsBButIsReportedAsStored) {
  Story s;
  s.controllerInStartMenu = true;  // also covers the picture of a controller that starts in the start menu
  Begin(s);
  engine::Prefs::SetString(VelmoraAdsController::kSegmentKey, "C");
  Load("00");
  // The event name carries the stored C unchanged, while the picture checked below is the one at
  // index 1, which B uses.
  EXPECT_EQ(Count("VelmoraFullscreenAdShowC"), 1);
  auto* toon = GameObject::Find("InstanceToon")->GetComponent<engine::SpriteRenderer>();
  EXPECT_EQ(toon->sprite, Controller()->intanceToonImgs[1]);
}

TEST(OurAdsIconAnimationTest, TheIconRocksAndPulsesBetweenItsBounds) {
  EngineHarness run;
  auto* anim = GameObject::Create("Icon")->AddComponent<OurAdsIconAnimation>();
  EXPECT_FLOAT_EQ(anim->transform()->localScale().x, 1.1f);
  // The starting values lie outside the expected range, so the first sample replaces them all.
  float lowScale = 10, highScale = 0, lowAngle = 360, highAngle = -360;
  int turns = 0;
  float lastScale = 1.1f;
  bool growing = false;
  for (int frame = 0; frame < 1200; ++frame) {
    run.Step();
    const float x = anim->transform()->localScale().x;
    float a = anim->transform()->localEulerAngles().z;
    // Euler angles are read as 0 to 360, so a slight tilt the other way comes out as 359.8;
    // subtracting 360 turns it into -0.2.
    if (a > 180) a -= 360;
    // The icon starts at scale 1.1, above the 1.05 it later swings up to, so the first 121 frames
    // are left out of the bounds.
    if (frame > 120) {
      lowScale = std::min(lowScale, x);
      highScale = std::max(highScale, x);
      lowAngle = std::min(lowAngle, a);
      highAngle = std::max(highAngle, a);
      // A turn is a frame where the scale changes direction compared with the frame before; four
      // of them amount to two full pulses.
      if ((x > lastScale) != growing) ++turns;
    }
    growing = x > lastScale;
    lastScale = x;
  }
  EXPECT_NEAR(lowScale, 0.95f, 0.01f);
  EXPECT_NEAR(highScale, 1.05f, 0.01f);
  EXPECT_GE(turns, 4);
  EXPECT_NEAR(lowAngle, -0.2f, 0.05f);
  EXPECT_NEAR(highAngle, 9.6f, 0.05f);
}

}  // namespace
