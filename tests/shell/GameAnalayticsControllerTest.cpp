/*
 * Checks that the controller reports the scene it starts in and later scene changes as progression
 * events. The fixture offers one scene that carries the controller and one that is empty, and
 * swaps in a recorder that also notes how many initialise calls came before each event. Tests open
 * scenes and compare the recorded names in order.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "platform/Services.h"
#include "platform/analytics/RecordingProgressionAnalytics.h"
#include "shell/GameAnalayticsController.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::SceneManager;
using platform::ProgressionStatus;
using shell::GameAnalayticsController;

class GameAnalayticsControllerTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    Restart({.buildList = {{"Tracked", [] { GameObject::Create("GA")->AddComponent<GameAnalayticsController>(); }},
                           {"Plain", [] {}}}});
    // Installed after the restart but before any scene opens, so the controller's first report
    // already lands here.
    progress = std::make_shared<platform::RecordingProgressionAnalytics>();
    platform::Services::SetProgressionAnalytics(progress);
  }
  void Open(const char* scene) {
    // The load takes effect during the frame stepped next.
    SceneManager::LoadScene(scene);
    Step();
  }
  // Also checks on the way that each recorded event has the status Start.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& p : progress->progressions) {
      EXPECT_EQ(p.status, ProgressionStatus::Start);
      out.push_back(p.progression);
    }
    return out;
  }
  std::shared_ptr<platform::RecordingProgressionAnalytics> progress;
};

TEST_F(GameAnalayticsControllerTest, ReportsItsSceneAndEveryLaterChange) {
  Open("Tracked");
  EXPECT_EQ(Names(), std::vector<std::string>{"Tracked"});
  Open("Plain");
  Open("Plain");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Tracked", "Plain", "Plain"}));
  EXPECT_EQ(progress->initializeCount, 3);
  for (size_t i = 0; i < progress->progressions.size(); ++i)
    EXPECT_EQ(progress->progressions[i].initializeCountBefore, static_cast<int>(i) + 1)
        << "event " << i << " was not preceded by its own initialise";
}

TEST_F(GameAnalayticsControllerTest, LoadingItsSceneAgainDoublesEveryLaterEvent) {
  Open("Tracked");
  Open("Plain");
  Open("Tracked");  // the old listener reports the change, then the new controller subscribes and reports
  EXPECT_EQ(Names(), (std::vector<std::string>{"Tracked", "Plain", "Tracked", "Tracked"}));
  // Cleared so that only the next change is counted: two listeners, two reports.
  progress->progressions.clear();
  Open("Plain");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Plain", "Plain"}));
  EXPECT_EQ(SceneManager::activeSceneChanged().size(), 2u);
}

}  // namespace
