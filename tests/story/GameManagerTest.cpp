/*
 * Tests the controller that moves a reader through the story pages. The fixture builds a small
 * story in which every scene carries a GameManager; a test enters a page, calls a button method on
 * the active controller and steps one frame, in which the move happens. The rating popup's static
 * flag can hold back forward moves, and button events go out only once the analytics manager is
 * ready. A second fixture checks what entering a page does to camera, clock and screen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "hub/MainMenuController.h"
#include "appstate/ValuesPasser.h"
#include "platform/Services.h"
#include "platform/analytics/RecordingEventAnalytics.h"
#include "platform/system/RecordingSystem.h"
#include "shell/AnalyticsManager.h"
#include "story/GameManager.h"
#include "story/Rate.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineTest;
using testing_support::HarnessOptions;

namespace {

// A small story: the splash, the home page, the rating page "00", two more pages and the hub.
const std::vector<std::string> kBuild = {"splash", "home", "00", "page3", "VelmoraScene", "MainMenuScene"};

class StoryNavigation : public EngineTest {
 protected:
  std::vector<std::string> built;  // scene names in the order they were built
  GameManager* gm = nullptr;       // the active page's controller
  std::shared_ptr<platform::RecordingEventAnalytics> analytics;

  void SetUp() override {
    HarnessOptions o;
    for (const std::string& name : kBuild)
      o.buildList.push_back({name, [this, name] {
                               built.push_back(name);
                               gm = GameObject::Create("GameManager")->AddComponent<GameManager>([](GameManager& g) {
                                 // Two different texts, so that a test can tell which of the two
                                 // was chosen.
                                 g.instantEpisodeUrlA = "episode-a";
                                 g.instantEpisodeUrlB = "episode-b";
                               });
                             }});
    Restart(std::move(o));
  }

  // Goes straight to a page, then forgets the builds so far, so that `built` lists only what the
  // test itself causes.
  void Enter(int buildIndex) {
    SceneManager::LoadScene(buildIndex);
    StepFrames(1);
    ASSERT_EQ(SceneManager::GetActiveScene().buildIndex, buildIndex);
    built.clear();
  }
  // Lets a move asked for in this frame happen.
  std::string AfterMove() {
    StepFrames(1);
    return SceneManager::GetActiveScene().name;
  }

  // A ready analytics facade recording what it sends.
  void StartAnalytics() {
    analytics = std::make_shared<platform::RecordingEventAnalytics>();
    platform::Services::SetEventAnalytics(analytics);
    auto* facade = GameObject::Create("Analytics")->AddComponent<shell::AnalyticsManager>();
    // The manager asks some time after it is created. The check has to be pending before it can be
    // completed, so frames are run until it is.
    ASSERT_TRUE(RunUntil([&] { return analytics->checkPending(); }, 1.0));
    analytics->Complete(platform::DependencyStatus::Available);
    ASSERT_TRUE(facade->initialized);
  }
  // Counts only names that begin with BTN_, so whatever else the manager sends does not disturb
  // the tests.
  int ButtonEvents() const {
    int n = 0;
    for (const std::string& e : analytics->names()) n += e.starts_with("BTN_") ? 1 : 0;
    return n;
  }
};

TEST_F(StoryNavigation, NextPreviousAndRestartMoveByBuildIndex) {
  Enter(2);
  gm->GotoNextLevel();
  EXPECT_EQ(AfterMove(), "page3");
  gm->GotoPreviousLevel();
  EXPECT_EQ(AfterMove(), "00");
  gm->RestartScene();
  EXPECT_EQ(AfterMove(), "00");
  // The scene name cannot tell a restart from no move at all; the second "00" in this list can.
  EXPECT_EQ(built, (std::vector<std::string>{"page3", "00", "00"}));
}

// `scene` and `index` must name the same entry of kBuild, since the test enters by index and
// compares by name.
struct BlockCase {
  const char* scene;
  int index;
  bool popupUp;
  bool forwardBlocked;
};

class RatingBlock : public StoryNavigation, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(RatingBlock, HoldsBackOnlyForwardMovesInTheRatingScenesWhileThePopupIsUp) {
  const BlockCase c = GetParam();
  Enter(c.index);
  // Set by hand, without a Rate object. The second forward check depends on the flag still
  // standing after the Enter in between.
  Rate::IsShowed = c.popupUp;

  gm->GotoNextLevel();
  // A blocked move leaves the scene as it was; otherwise it is the next one in kBuild, for example
  // page3 at 3 leads to VelmoraScene at 4.
  EXPECT_EQ(AfterMove(), c.forwardBlocked ? c.scene : kBuild[static_cast<size_t>(c.index) + 1]);
  Enter(c.index);
  gm->GotoLevel("page3");
  EXPECT_EQ(AfterMove(), c.forwardBlocked ? c.scene : "page3");

  Enter(c.index);
  gm->GotoPreviousLevel();
  // The popup makes no difference here: going back works from each of these pages.
  EXPECT_EQ(AfterMove(), kBuild[static_cast<size_t>(c.index) - 1]);
  Enter(c.index);
  gm->RestartScene();
  StepFrames(1);
  // One build of the same scene shows that the restart went through despite the popup.
  EXPECT_EQ(built, std::vector<std::string>{c.scene});
}

// page3 with the popup up is the counter-case: the flag alone does not block, the scene has to be
// one of the rating scenes too.
INSTANTIATE_TEST_SUITE_P(Scenes, RatingBlock,
                         ::testing::Values(BlockCase{"00", 2, true, true}, BlockCase{"00", 2, false, false},
                                           BlockCase{"VelmoraScene", 4, true, true},
                                           BlockCase{"page3", 3, true, false}),
                         [](const auto& p) {
                           // Test names must differ, and index 2 occurs twice, so the popup state
                           // is added to the name.
                           return std::string(p.param.index == 2 ? "Page00" : p.param.scene) +
                                  (p.param.popupUp ? "_PopupUp" : "_PopupDown");
                         });

TEST_F(StoryNavigation, AnOpeningPopupDoesNotBlockYet) {
  Enter(2);
  auto* bg = GameObject::Create("bg");
  bg->AddComponent<Image>();
  auto* rate = GameObject::Create("Rate")->AddComponent<Rate>([&](Rate& r) {
    r.commentpopup = GameObject::Create("box");
    r.commentpopupblackbg = bg;
  });
  StepFrames(1);
  // Starts the popup growing. The flag follows only when it is fully open, so three frames later a
  // forward move still goes through.
  rate->Btnshowcomment();
  StepFrames(3);  // still growing
  ASSERT_FALSE(Rate::IsShowed);
  gm->GotoNextLevel();
  EXPECT_EQ(AfterMove(), "page3");

  // The first half ended on page3, so the rating page is entered again with a new popup.
  Enter(2);
  rate = GameObject::Create("Rate")->AddComponent<Rate>([&](Rate& r) {
    r.commentpopup = GameObject::Create("box");
    r.commentpopupblackbg = GameObject::Create("bg");
  });
  rate->Btnshowcomment();
  RunFor(0.5);  // fully open now
  ASSERT_TRUE(Rate::IsShowed);
  gm->GotoNextLevel();
  EXPECT_EQ(AfterMove(), "00");
}

// Leaving the page while its popup is up takes the popup with it, so forward moves work again afterwards.
class RatingBlockAfterLeaving : public StoryNavigation, public ::testing::WithParamInterface<bool> {};

TEST_P(RatingBlockAfterLeaving, EndsWithThePromptThatSetIt) {
  const bool restart = GetParam();
  Enter(2);
  Rate* rate = GameObject::Create("Rate")->AddComponent<Rate>([&](Rate& r) {
    r.commentpopup = GameObject::Create("box");
    r.commentpopupblackbg = GameObject::Create("bg");
  });
  rate->Btnshowcomment();
  RunFor(0.5);
  ASSERT_TRUE(Rate::IsShowed);
  // Proves first that the block is really on; otherwise the free move at the end would say
  // nothing.
  gm->GotoNextLevel();
  ASSERT_EQ(AfterMove(), "00") << "the popup blocks while it is up";

  if (restart) gm->RestartScene();
  else gm->GotoPreviousLevel();
  EXPECT_EQ(AfterMove(), restart ? "00" : "home");
  // Nobody closed the popup: the flag has to fall when the page that held it is left.
  EXPECT_FALSE(Rate::IsShowed);
  Enter(2);
  gm->GotoNextLevel();
  EXPECT_EQ(AfterMove(), "page3");
}

// Bool() gives false and true, which become the names Back and Restart.
INSTANTIATE_TEST_SUITE_P(Moves, RatingBlockAfterLeaving, ::testing::Bool(),
                         [](const auto& p) { return std::string(p.param ? "Restart" : "Back"); });

TEST_F(StoryNavigation, TheInstantCartoonTakesEpisodeBWithoutASegment) {
  Enter(3);
  // This name is not in kBuild: the controller takes it as a request for the instant cartoon and
  // loads VelmoraScene instead.
  gm->GotoLevel("VelmoraSceneInstance");
  EXPECT_EQ(AfterMove(), "VelmoraScene");
  EXPECT_EQ(velmora::ValuesPasser::LastAnimClick.get(), 168);
  // Read after the move, so both values have outlasted the old page. The text is the one SetUp
  // gave as instantEpisodeUrlB.
  EXPECT_EQ(velmora::ValuesPasser::instanceUrl.get(), "episode-b");
}

TEST_F(StoryNavigation, ANamedLoadOutsideTheBuildIsLoggedAndNothingMoves) {
  Enter(3);
  LogCapture log;
  gm->GotoLevel("NoSuchScene");
  EXPECT_EQ(AfterMove(), "page3");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "NoSuchScene"));
}

// `levelName` is what the button asks for and `loads` the scene that ends up active; they differ
// for the instant cartoon.
struct EventCase {
  const char* name;
  const char* levelName;
  const char* loads;
  const char* event;  // nullptr: none
};

class NamedLoadEvents : public StoryNavigation, public ::testing::WithParamInterface<EventCase> {};

TEST_P(NamedLoadEvents, SendAtMostTheOneButtonEventOfTheName) {
  const EventCase c = GetParam();
  Enter(3);
  StartAnalytics();
  gm->GotoLevel(c.levelName);
  EXPECT_EQ(AfterMove(), c.loads);
  if (c.event) {
    EXPECT_EQ(analytics->Count(c.event), 1);
    // The count above shows that the right event was sent, this one that no second button event
    // went with it.
    EXPECT_EQ(ButtonEvents(), 1);
  } else {
    EXPECT_EQ(ButtonEvents(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Names, NamedLoadEvents,
                         ::testing::Values(EventCase{"Story", "MainMenuScene", "MainMenuScene", "BTN_Story_click"},
                                           EventCase{"Hub", "VelmoraScene", "VelmoraScene", "BTN_Anim_click"},
                                           EventCase{"InstantCartoon", "VelmoraSceneInstance", "VelmoraScene",
                                                     "BTN_Instance_Anim_click"},
                                           EventCase{"OtherName", "00", "00", nullptr}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(StoryNavigation, NextSendsThePlayEventFromTheHomePageOnly) {
  Enter(1);
  StartAnalytics();
  gm->GotoNextLevel();
  EXPECT_EQ(AfterMove(), "00");
  EXPECT_EQ(analytics->Count("BTN_Play_click"), 1);
  // gm is now the controller of "00", so this is the same call from another page, and the total
  // must stay at one.
  gm->GotoNextLevel();
  EXPECT_EQ(AfterMove(), "page3");
  EXPECT_EQ(ButtonEvents(), 1);
}

TEST_F(StoryNavigation, WithoutReadyAnalyticsButtonsStillMove) {
  analytics = std::make_shared<platform::RecordingEventAnalytics>();
  platform::Services::SetEventAnalytics(analytics);
  GameObject::Create("Analytics")->AddComponent<shell::AnalyticsManager>();  // its check never completes
  Enter(1);
  gm->GotoNextLevel();
  EXPECT_EQ(AfterMove(), "00");
  gm->GotoLevel("VelmoraScene");
  EXPECT_EQ(AfterMove(), "VelmoraScene");
  // Two button presses and nothing recorded: without a ready manager the events are not sent, yet
  // neither move is held up.
  EXPECT_EQ(ButtonEvents(), 0);
}

TEST_F(StoryNavigation, QuitAsksTheSystem) {
  auto system = std::make_shared<platform::RecordingSystem>();
  platform::Services::SetSystem(system);
  Enter(3);
  gm->QuitApplication();
  EXPECT_EQ(system->quitCount, 1);
}

TEST_F(StoryNavigation, DisableAndEnableObjectToggles) {
  Enter(3);
  GameObject* panel = GameObject::Create("panel");
  // The same call switches in both directions: the panel starts active, goes off, and comes back
  // on.
  gm->DisableAndEnableObject(panel);
  EXPECT_FALSE(panel->activeSelf());
  gm->DisableAndEnableObject(panel);
  EXPECT_TRUE(panel->activeSelf());
}

TEST_F(StoryNavigation, TheGiftCartoonWithoutItsServiceLeavesThePageAsItIs) {
  Enter(2);
  LogCapture log;
  gm->showGiftVideo();
  // Half a second instead of one frame, so that a move that came with a delay would be noticed as
  // well.
  RunFor(0.5);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "00");
  // Enter cleared this list, so an empty one shows that the page was not even reloaded.
  EXPECT_TRUE(built.empty());
  EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
}

// A story scene has no menu: the rate-us button brings the menu scene up with its popup asked for, and the
// page to come back to remembered; the story's own popup stays shut.
TEST_F(StoryNavigation, RateUsWithoutAMenuBringsTheMenuUpForItsPopup) {
  Enter(3);
  Rate* rate = GameObject::Create("Rate")->AddComponent<Rate>([](Rate& r) {
    r.commentpopup = GameObject::Create("box");
    r.commentpopupblackbg = GameObject::Create("bg");
  });
  gm->RateUsButton();
  // Checked before the next frame, because the move takes the story page and its Rate object away.
  EXPECT_FALSE(Tweens::IsTweening(*rate->commentpopup)) << "the rate-us button is the menu's popup, not the story's";
  EXPECT_EQ(AfterMove(), "VelmoraScene");
  EXPECT_FALSE(Rate::IsShowed);
  EXPECT_TRUE(velmora::MainMenuController::starRateRequested.get());
  // The build index of page3, the page the button was pressed on.
  EXPECT_EQ(velmora::MainMenuController::starRateReturnScene.get(), 3);
}

// --- Entering a page -------------------------------------------------------------------------------------

class EnteringAPage : public EngineTest {
 protected:
  void SetUp() override {
    HarnessOptions o;
    o.buildList.push_back({"page", [] {
                             auto* cam = GameObject::Create("Main Camera");
                             cam->SetTag("MainCamera");
                             cam->AddComponent<Camera>();
                             GameObject::Create("GameManager")->AddComponent<GameManager>();
                           }});
    Restart(std::move(o));
  }
};

TEST_F(EnteringAPage, SetsTheCameraAspectTheClockAndTheScreen) {
  // A square screen has an aspect of 1, so the 1.6 expected below has to come from the page.
  Screen::SetResolution(1000, 1000);
  // Pauses the game first, so that a running clock after the load must be the page's doing.
  Time::SetTimeScale(0);
  StepFrames(2);
  ASSERT_EQ(Time::deltaTime(), 0.0f);  // the game is paused
  SceneManager::LoadScene(0);
  StepFrames(1);
  EXPECT_FLOAT_EQ(Camera::main()->aspect(), 1.6f);
  EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::NeverSleep);
  // One more frame, so that deltaTime is read from a frame that ran with the clock going again.
  StepFrames(1);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_GT(Time::deltaTime(), 0.0f);
}

}  // namespace
