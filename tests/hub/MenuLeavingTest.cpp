// Leaving the menu, by every way there is: a pending cartoon ends, the cross-promotion comes back, the exit
// notice is raised once, a second exit changes nothing, and nothing the menu started opens after it.
#include "engine/input/InputSystem.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"
#include "hub/GameplayController.h"
#include "tests/hub/MenuFixture.h"

namespace {

using namespace menu_test;

constexpr const char* kPendingCartoon = "http://toons.test/tv/3";

class MenuLeaving : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    options.exitSceneNumber = 0;
    velmora::MainMenuController::OnVelmoraExit->AddListener([this] { ++exits; });
  }

 public:
  void PressBack() {
    harness().engine().input().BackKey();
    Step();
  }

 protected:
  void AskForCartoon() {
    velmora::ValuesPasser::instanceUrl = std::string(kPendingCartoon);
    velmora::ValuesPasser::LastAnimClick = 3;
  }
  // The cross-promotion root that survives scene loads, with the two children the menu hides and shows.
  engine::GameObject* MakeCrossAds() {
    engine::GameObject* cross = engine::GameObject::Create("CrossAds");
    engine::DontDestroyOnLoad(cross);
    for (const char* name : {"first", "second"}) engine::GameObject::Create(name)->transform().SetParent(&cross->transform());
    return cross->transform().GetChild(1)->gameObject();
  }
  bool CartoonPending() const {
    return !velmora::ValuesPasser::instanceUrl->empty() || velmora::ValuesPasser::LastAnimClick != 0;
  }
  int exits = 0;
};

struct WayOut {
  std::string name;
  bool offline;                                   // the link hosts answer nothing valid: the failure screen
  std::function<void(MenuLeaving&)> leave;        // run once the menu is up (or its failure screen)
};

class WaysOut : public MenuLeaving, public testing::WithParamInterface<WayOut> {};

// The next visit must show the catalogue, not the cartoon the user gave up on.
TEST_P(WaysOut, EndThePendingCartoonSoTheNextVisitShowsTheCatalogue) {
  if (GetParam().offline) AnswerLinks("broken");
  else AnswerHub(Document({It(1, {3}, {1})}));
  AskForCartoon();
  LoadMenu();
  if (GetParam().offline) {
    RunFor(0.5);
    ASSERT_TRUE(Shown("MenuCanvas/FailUI"));
  } else {
    ASSERT_TRUE(RunUntil([&] { return analytics->Count("GetJsonData_success") > 0; }, 5.0));
    RunFor(0.5);  // inside the 2 s wait before the page
    ASSERT_TRUE(browser->openings.empty());
  }
  GetParam().leave(*this);
  StepFrames(3);
  ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "Home");
  EXPECT_FALSE(CartoonPending());

  AnswerHub(Document({It(1, {3}, {1})}));
  const int reads = analytics->Count("GetJsonData_success");
  LoadMenu();
  ASSERT_TRUE(RunUntil([&] { return analytics->Count("GetJsonData_success") > reads; }, 5.0));
  RunFor(3.0);
  EXPECT_TRUE(browser->openings.empty());
  EXPECT_EQ(Children(kCategoryContent), (std::vector<std::string>{"3", "5"}));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, WaysOut,
    testing::Values(WayOut{"BackOnTheFailureScreen", true, [](MenuLeaving& menu) { menu.PressBack(); }},
                    WayOut{"BackDuringTheWaitBeforeThePage", false, [](MenuLeaving& menu) { menu.PressBack(); }},
                    WayOut{"AnotherSceneLoaded", false,
                           [](MenuLeaving&) { engine::SceneManager::LoadScene("Home"); }}),
    ByName());

TEST_F(MenuLeaving, RetryOnTheFailureScreenKeepsThePendingCartoon) {
  AnswerLinks("broken");
  AskForCartoon();
  LoadMenu();
  RunFor(0.5);
  ASSERT_TRUE(Shown("MenuCanvas/FailUI"));
  menu().BtnFailCLick();
  StepFrames(2);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "VelmoraScene");
  EXPECT_EQ(velmora::ValuesPasser::instanceUrl.get(), kPendingCartoon);
  EXPECT_EQ(velmora::ValuesPasser::LastAnimClick, 3);
}

// The mini TV can ask for its clip while the menu shows and load the menu afresh: that cartoon is the new
// visit's, not one given up on.
TEST_F(MenuLeaving, ACartoonAskedForWhileTheMenuRunsOpensInTheMenuThatFollows) {
  AnswerHub(Document({It(1, {3}, {1})}));
  ASSERT_TRUE(StartMenu());
  StepFrames(2);
  AskForCartoon();
  const int reads = analytics->Count("GetJsonData_success");
  LoadMenu();
  ASSERT_TRUE(RunUntil([&] { return analytics->Count("GetJsonData_success") > reads; }, 5.0));
  ASSERT_TRUE(RunUntil([&] { return !browser->openings.empty(); }, 3.0));
  EXPECT_EQ(browser->openings[0].address.rfind(kPendingCartoon, 0), 0u);
}

TEST_F(MenuLeaving, BackOnTheFailureScreenShowsTheCrossPromotionAgainAndRaisesTheExitNotice) {
  engine::GameObject* second = MakeCrossAds();
  AnswerLinks("broken");
  LoadMenu();
  RunFor(0.5);
  ASSERT_TRUE(Shown("MenuCanvas/FailUI"));
  ASSERT_FALSE(second->activeSelf());
  PressBack();
  PressBack();
  StepFrames(2);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Home");
  EXPECT_TRUE(second->activeSelf());
  EXPECT_EQ(exits, 1);
}

TEST_F(MenuLeaving, ASecondExitKeepsTheRememberedReturnSceneAndRaisesNoSecondNotice) {
  int remembered = 1;  // the menu's own index: distinct from the exit scene 0
  AnswerHub(Document({It(1, {3}, {1})}));
  ASSERT_TRUE(StartMenu());
  // In place of the cartoon view's link (the player's links are made as the menu scene is built).
  velmora::MainMenuController::cartoonView = velmora::MainMenuController::CartoonViewReturn{
      [&] { return remembered; }, [&](int32_t v) { remembered = v; }};
  StepFrames(2);
  PressBack();
  EXPECT_TRUE(menu().leaving());
  PressBack();
  menu().Exit();
  StepFrames(3);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 1) << "the exit scene replaced the remembered one";
  EXPECT_EQ(exits, 1);
}

// The next scene is loaded in the background, frames after the exit: a wait of the runner that ends then
// must not open a page over it.
TEST_F(MenuLeaving, ARunnerWaitEndingAfterTheExitBeganOpensNoPage) {
  AnswerHub(Document({It(1, {3}, {1})}));
  ASSERT_TRUE(StartMenu());
  StepFrames(2);
  menu().SelectedAD.duration_start = 1;  // the page opens as this wait ends
  scene.runner->OpenHtmlGame("http://play.test/g");
  const double opened = engine::Time::unscaledTime();
  ASSERT_TRUE(RunUntil([&] { return engine::Time::unscaledTime() - opened >= 1.0 - 1.5 * frameSeconds; }, 3.0));
  ASSERT_TRUE(browser->openings.empty());
  menu().Exit();
  StepFrames(4);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Home");
  EXPECT_TRUE(browser->openings.empty());
  EXPECT_FALSE(browser->isOpen());
}

TEST_F(MenuLeaving, TheRunnersPageClosesWhenTheMenuGoes) {
  AnswerHub(Document({It(1, {3}, {1})}));
  ASSERT_TRUE(StartMenu());
  StepFrames(2);
  scene.runner->OpenHtmlGame("http://play.test/g");
  StepFrames(2);
  ASSERT_TRUE(browser->isOpen());
  engine::SceneManager::LoadScene("Home");
  StepFrames(3);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Home");
  EXPECT_FALSE(browser->isOpen());
}

// A catalogue that selects a category builds no category page: back from its items leaves the menu.
TEST_F(MenuLeaving, BackFromASelectedCategoryLeavesTheMenu) {
  AnswerHub(Document({It(1, {12}, {1})}, 12));
  ASSERT_TRUE(StartMenu());
  StepFrames(2);
  ASSERT_EQ(menu().CurrentUi, "CategoriesScrollView");
  PressBack();
  EXPECT_FALSE(Shown("MenuCanvas/GradeUI") && !Shown("MenuCanvas/CategoriesAndGamesUI"))
      << "the empty category page is not shown";
  StepFrames(3);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Home");
  EXPECT_EQ(exits, 1);
}

}  // namespace
