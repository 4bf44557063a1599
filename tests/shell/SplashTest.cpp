/*
 * Tests the two splash screens, each on its own build list that starts with a "Boot" scene. Splash
 * stays until the analytics dependency check has an outcome, good or bad, and then goes to the
 * story home. SplashController works by the clock: it shows its picture transparent, fades it in
 * after a second, and loads the menu before the fade is over.
 */
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "platform/Services.h"
#include "platform/analytics/RecordingEventAnalytics.h"
#include "shell/AnalyticsManager.h"
#include "shell/Splash.h"
#include "shell/SplashController.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::SceneManager;
using platform::DependencyStatus;
using shell::AnalyticsManager;
using shell::Splash;
using shell::SplashController;
using testing_support::HarnessOptions;

std::string Active() { return SceneManager::GetActiveScene().name; }

class SplashTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    HarnessOptions o;
    o.buildList = {
        {"Boot",
         [] {
           GameObject::Create("Analytics")->AddComponent<AnalyticsManager>();
           GameObject::Create("Splash")->AddComponent<Splash>();
         }},
        {"StoryHome", [] {}},
    };
    Restart(std::move(o));
    // Installed before Boot is loaded, so that scene's AnalyticsManager asks this recorder and the
    // test decides when the check is answered.
    events = std::make_shared<platform::RecordingEventAnalytics>();
    platform::Services::SetEventAnalytics(events);
    SceneManager::LoadScene(0);
    Step();
  }
  std::shared_ptr<platform::RecordingEventAnalytics> events;
  engine::LogCapture quiet;  // the failed check logs an error on purpose
};

TEST_F(SplashTest, WaitsAsLongAsTheFacadeIsStarting) {
  RunFor(120.0);
  EXPECT_TRUE(events->checkPending());
  EXPECT_EQ(Active(), "Boot");
}

TEST_F(SplashTest, EitherOutcomeOfTheCheckReleasesIt) {
  for (const DependencyStatus status : {DependencyStatus::Available, DependencyStatus::UnavailableOther}) {
    // The first pass ends in StoryHome, so the second outcome needs a fresh engine, recorder and
    // Boot scene.
    SetUp();
    RunFor(5.0);
    ASSERT_TRUE(events->CompleteOnWorker(status));
    // Seen at the end of this frame, the background load lands within two more.
    StepFrames(3);
    EXPECT_EQ(Active(), "StoryHome") << platform::DependencyStatusText(status);
  }
}

class SplashControllerTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    HarnessOptions o;
    o.buildList = {
        {"Boot",
         [] {
           GameObject* picture = GameObject::Create("Picture");
           picture->AddComponent<engine::Image>();
           // Starts hidden, so the test can tell that the splash itself switched it on.
           picture->SetActive(false);
           GameObject::Create("Splash")->AddComponent<SplashController>(
               [picture](SplashController& s) { s.splashImage = picture->GetComponent<engine::Image>(); });
         }},
        {"MainMenuScene", [] {}},
    };
    Restart(std::move(o));
    SceneManager::LoadScene(0);
    Step();  // the splash starts in this frame
    start = engine::Time::time();
    image = engine::Ref<engine::Image>(GameObject::Find("Picture")->GetComponent<engine::Image>());
  }
  double start = 0;
  // A Ref rather than a plain pointer: it can be tested after the scene, and the image with it, is
  // gone.
  engine::Ref<engine::Image> image;
};

TEST_F(SplashControllerTest, ShowsThePictureTransparentThenFadesItIn) {
  ASSERT_TRUE(image);
  EXPECT_TRUE(image->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(image->alpha(), 0.0f);
  RunFor(0.95);
  EXPECT_FLOAT_EQ(image->alpha(), 0.0f) << "faded before the first second";
  RunFor(0.85);  // 0.8 s into a linear 1.5 s fade
  // 0.95 + 0.85 = 1.8 s in total, less the first second leaves 0.8 s of fading, so about 0.533.
  EXPECT_NEAR(image->alpha(), 0.8f / 1.5f, 0.03f);
}

TEST_F(SplashControllerTest, MenuReplacesItAtTwoPointOneSecondsBeforeTheFadeEnds) {
  float lastAlpha = 0;
  ASSERT_TRUE(RunUntil(
      [&] {
        // Keeps the last alpha read while the image still exists, since it goes away with its
        // scene.
        if (image) lastAlpha = image->alpha();
        return Active() == "MainMenuScene";
      },
      5.0));
  const double elapsed = engine::Time::time() - start;
  EXPECT_GE(elapsed, 2.1 - 1e-6);
  // Three frames of slack at 60 per second, so 2.15 s at the latest.
  EXPECT_LE(elapsed, 2.1 + 3.0 / 60.0);
  // At 2.1 s the fade has run for 1.1 of its 1.5 s, which is about 0.73.
  EXPECT_GT(lastAlpha, 0.6f);
  EXPECT_LT(lastAlpha, 1.0f) << "the fade finished before the scene changed";
}

}  // namespace
