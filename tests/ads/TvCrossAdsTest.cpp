// The mini-TV switch: a scene not named stops the TV at once; a named one shows it, re-checking every 3 s
// for that scene until the TV list has arrived.
#include <gtest/gtest.h>

#include "ads/TvCrossAds.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/EngineTest.h"

using advertising::TvCrossAds;

namespace {

using engine::SceneManager;

class TvSwitch : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    testing_support::HarnessOptions o;
    o.buildList = {{"home", [] {}}, {"tvA", [] {}}, {"tvB", [] {}}, {"plain", [] {}}};
    Restart(std::move(o));
    TvCrossAds::tv = TvCrossAds::Tv{[this] { ++checks; return listEmpty; }, [this] { log += "stop "; },
                                    [this] { log += "show "; }, [this] { ++fetches; }};
    auto* root = engine::GameObject::Create("Tv");
    engine::DontDestroyOnLoad(root);
    tv = root->AddComponent<TvCrossAds>([](TvCrossAds& t) {
      t.BannerActive = true;
      t.BannerScenesName = "tvA,tvB";
    });
    Step();
  }
  void Load(const char* name) {
    SceneManager::LoadScene(name);
    Step();
  }
  TvCrossAds* tv = nullptr;
  bool listEmpty = true;
  int checks = 0;
  int fetches = 0;
  std::string log;
};

TEST_F(TvSwitch, ANamedSceneWaitsForTheListCheckingEvery3Seconds) {
  Load("tvA");
  EXPECT_EQ(checks, 1);
  RunFor(2.9);
  EXPECT_EQ(checks, 1);
  RunFor(0.2);
  EXPECT_EQ(checks, 2);
  RunFor(3.0);
  EXPECT_EQ(checks, 3);
  EXPECT_EQ(log, "");
  listEmpty = false;
  RunFor(3.0);
  EXPECT_EQ(log, "show ");
  RunFor(10.0);
  EXPECT_EQ(checks, 4);  // no more re-checks once it has shown
}

TEST_F(TvSwitch, AnUnnamedSceneStopsAtOnceAndAPendingCheckStillDecidesForItsOwnScene) {
  Load("tvA");
  Load("plain");
  EXPECT_EQ(log, "stop ");
  listEmpty = false;
  RunFor(3.1);
  EXPECT_EQ(log, "stop show ");  // the re-check was for tvA
}

TEST_F(TvSwitch, AListAlreadyThereShowsAtOnceAndAnInactiveSwitchDoesNothing) {
  listEmpty = false;
  Load("tvB");
  EXPECT_EQ(log, "show ");
  tv->BannerActive = false;
  Load("plain");
  EXPECT_EQ(log, "show ");
  EXPECT_EQ(TvCrossAds::instance.get().get(), tv);
}

TEST_F(TvSwitch, VisitsWhileTheListIsMissingKeepOneRecheckAndAskForTheListOncePerVisit) {
  for (int i = 0; i < 10; ++i) {
    Load(i % 2 ? "tvA" : "tvB");
    Load("plain");
  }
  Load("tvA");
  EXPECT_EQ(fetches, 11);  // once per named scene entered while the list is missing
  const int before = checks;
  RunFor(3.1);
  EXPECT_EQ(checks - before, 1);  // one re-check, not one per visit
  listEmpty = false;
  RunFor(3.0);
  EXPECT_EQ(log.find("show "), log.rfind("show "));  // the clip starts once
  EXPECT_NE(log.find("show "), std::string::npos);
  Load("tvB");
  EXPECT_EQ(fetches, 11);  // the list is there: no fetch
}

}  // namespace
