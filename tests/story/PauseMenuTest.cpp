/*
 * Drives PauseMenuController a frame at a time. The slide tests put a panel at or near one of two
 * rest positions, send a click and check where the panel is part way and at the end. The restart
 * tests run a harness with four registered scenes, each of which counts its builds and hands the
 * fixture a new controller. A restart is then judged by which scenes were built afterwards.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "story/PauseMenuController.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineTest;
using testing_support::HarnessOptions;

namespace {

constexpr Vector3 kClosed{-10.25f, 4, -2};
constexpr Vector3 kOpen{-8, 4, -2};

class PauseSlide : public EngineTest {
 protected:
  // Built in member initialisers, which run after the EngineTest constructor and before the test
  // body, so the engine has to be up by the end of that constructor.
  PauseMenuController* menu = GameObject::Create("PauseMenu")->AddComponent<PauseMenuController>();
  GameObject* panel = GameObject::Create("PausePanel");

  Vector3 PanelAt() const { return panel->transform().position(); }
};

struct SlideCase {
  const char* name;
  Vector3 from;
  Vector3 to;
};

class PauseSlideBetweenRests : public PauseSlide, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(PauseSlideBetweenRests, ReachesTheOtherRestInAboutThreeTenthsOfASecond) {
  const SlideCase c = GetParam();
  panel->transform().SetPosition(c.from);
  StepFrames(1);
  menu->PauseMenuClicked(&panel->transform());
  RunFor(0.15);
  // The rests are 2.25 apart, so after 0.15 s the panel must be between 0.5 and 2.0 along. At 0.35
  // s it must have landed.
  const float travelled = Vector3::Distance(PanelAt(), c.from);
  EXPECT_GT(travelled, 0.5f);  // under way, eased
  EXPECT_LT(travelled, 2.0f);
  RunFor(0.2);
  EXPECT_EQ(PanelAt(), c.to);
}

INSTANTIATE_TEST_SUITE_P(BothWays, PauseSlideBetweenRests,
                         ::testing::Values(SlideCase{"Opens", kClosed, kOpen}, SlideCase{"Closes", kOpen, kClosed},
                                           // 0.009 off a rest still counts as resting there
                                           SlideCase{"NearlyClosed", {-10.241f, 4, -2}, kOpen}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PauseSlide, AClickWhileSlidingIsIgnored) {
  panel->transform().SetPosition(kClosed);
  StepFrames(1);
  menu->PauseMenuClicked(&panel->transform());
  // Five frames are well inside the 0.3 s slide, so the second click arrives while the panel is
  // moving.
  StepFrames(5);
  const Vector3 mid = PanelAt();
  menu->PauseMenuClicked(&panel->transform());
  RunFor(0.4);
  EXPECT_GT(mid.x, kClosed.x);
  EXPECT_EQ(PanelAt(), kOpen);  // one slide only, not reversed or restarted
}

TEST_F(PauseSlide, AClickTwoHundredthsAwayFromEitherRestDoesNothing) {
  // The third position has the open rest's x but a y that is 0.02 off, so a check of x alone would
  // wrongly accept it.
  for (const Vector3 p : {Vector3{kClosed.x + 0.02f, 4, -2}, Vector3{kOpen.x - 0.02f, 4, -2},
                          Vector3{kOpen.x, 4.02f, -2}}) {
    panel->transform().SetPosition(p);
    menu->PauseMenuClicked(&panel->transform());
    RunFor(0.5);
    EXPECT_EQ(PanelAt(), p);
  }
}

TEST_F(PauseSlide, AMissingPanelIsLoggedNotFollowed) {
  LogCapture log;
  menu->PauseMenuClicked(nullptr);
  StepFrames(2);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "PauseMenuClicked"));
}

// --- Restarting ------------------------------------------------------------------------------------------

class PauseRestart : public EngineTest {
 protected:
  // Counts how often each scene was built, by scene name.
  std::map<std::string, int> builds;
  PauseMenuController* menu = nullptr;

  void SetUp() override {
    HarnessOptions o;
    // List order gives the build index: splash is 0, home 1, page2 2 and page3 3.
    for (const char* name : {"splash", "home", "page2", "page3"})
      o.buildList.push_back({name, [this, name] {
                               ++builds[name];
                               menu = GameObject::Create("PauseMenu")->AddComponent<PauseMenuController>();
                             }});
    Restart(std::move(o));
    SceneManager::LoadScene(3);
    StepFrames(1);
    // Forgets the builds made by the setup, so the tests see just those caused by the restart.
    builds.clear();
  }
};

TEST_F(PauseRestart, RestartSceneLoadsTheActivePageAgain) {
  menu->RestartScene();
  StepFrames(1);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "page3");
  // Comparing the whole map also proves that no other scene was built on the way.
  EXPECT_EQ(builds, (std::map<std::string, int>{{"page3", 1}}));
}

TEST_F(PauseRestart, RestartGameGoesBackToTheHomePage) {
  menu->RestartGame();
  StepFrames(1);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
  EXPECT_EQ(builds, (std::map<std::string, int>{{"home", 1}}));
}

}  // namespace
