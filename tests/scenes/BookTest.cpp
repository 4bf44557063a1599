// The book around its pages: the start menu goes on from the last page reached (also after a restart), every
// page reads its narration and its props' idle motion again without changing its next button, and the last
// page ends in an end screen.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/time/Time.h"
#include "story/StoryBookmark.h"
#include "tests/scenes/SceneTestSupport.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using scenes_test::AppRegistry;
using scenes_test::AssetsFolder;

namespace {

class Book : public ::testing::Test {
 protected:
  void SetUp() override { Start(); }

  // An engine on the shared data folder, as a new run of the app.
  void Start() {
    harness_.reset();
    harness_ = scenes_test::ShippedScenesHarness(data_.path());
    ASSERT_TRUE(harness_);
  }

  void Open(const std::string& scene) { scenes_test::OpenScene(*harness_, scene); }

  GameObject& Object(const std::string& path) { return scenes_test::ObjectAt(path); }

  void Tap(const std::string& path) { scenes_test::TapAt(*harness_, path); }

  // Closes what a fresh start menu shows over itself.
  void ClearStartMenu() {
    if (GameObject::Find("VelmoraAds/Panel/Close")) Tap("VelmoraAds/Panel/Close");
  }

  testing_support::TempFolder data_;
  scenes_test::ResourcesRoot root_{AssetsFolder()};
  std::unique_ptr<testing_support::EngineHarness> harness_;
};

TEST_F(Book, TheStartMenuGoesOnFromTheLastPageReachedAfterARestartAndPlayStillStartsAtPageOne) {
  Open("00");
  EXPECT_EQ(GameObject::Find("Menu/ContinueButton"), nullptr) << "nothing to go on with yet";

  Open("Scene01");
  Open("Scene05");
  Open("00");
  EXPECT_EQ(StoryBookmark::SavedPage(), 6);
  harness_->Shutdown();

  Start();
  Open("00");
  ClearStartMenu();
  ASSERT_NE(GameObject::Find("Menu/ContinueButton"), nullptr) << "the saved page came back with the new run";
  Tap("Menu/ContinueButton");
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Scene05");

  Open("00");
  ClearStartMenu();
  Tap("Menu/PlayButton");
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Scene01");
  harness_->StepFrames(1);
  EXPECT_EQ(StoryBookmark::SavedPage(), 2) << "page 1 is now the last page reached";
  Open("00");
  EXPECT_EQ(GameObject::Find("Menu/ContinueButton"), nullptr) << "page 1 is where Play goes anyway";
}

TEST_F(Book, ReadAgainReplaysTheNarrationAndTheNextButtonKeepsItsTiming) {
  Open("Scene15");  // a page whose next button waits for its narration alone
  const double pageStart = Time::time();
  AudioSource* narration = Object("NextButton").GetComponent<AudioSource>();
  const double length = narration->clip->length();
  auto shown = [&] { return Object("NextButton").GetComponent<Collider2D>()->enabled(); };
  harness_->RunFor(length * 0.6);
  const auto serial = narration->playSerial();
  Tap("NextButton/ReadAgain");
  EXPECT_NE(narration->playSerial(), serial) << "the narration started again";
  EXPECT_TRUE(narration->isPlaying());
  EXPECT_LT(narration->time(), 0.1);
  // Counted one second after its length from the page's start, as before, not from the replay.
  ASSERT_TRUE(harness_->RunUntil([&] { return Time::time() - pageStart >= length + 0.9; }, length + 2));
  EXPECT_FALSE(shown());
  ASSERT_TRUE(harness_->RunUntil([&] { return Time::time() - pageStart >= length + 1.1; }, 1));
  EXPECT_TRUE(shown());
  EXPECT_TRUE(narration->isPlaying()) << "the replay plays on";
}

TEST_F(Book, ReadAgainRestartsThePropsIdleMotionFromTheirStartAndNoPropEventAgain) {
  Open("Scene04");  // a walk, a looping flip-book on a ping-pong path, a pulse and swinging trees
  const double pageStart = Time::time();
  // Between two flip-book frames (0.15 s each), so a frame or two of jitter shows the same picture.
  constexpr double kSample = 0.975;
  struct Pose {
    Vector3 girl, butterfly;
    std::shared_ptr<Sprite> wing;
    float flowerScale, treeAngle;
  };
  auto pose = [&] {
    return Pose{Object("Girl").transform().localPosition(), Object("Butterfly").transform().localPosition(),
                Object("Butterfly").GetComponent<SpriteRenderer>()->sprite,
                Object("Flower").transform().localScale().x, Object("Tree").transform().localEulerAngles().z};
  };
  auto expectNear = [](const Pose& a, const Pose& b, float tolerance) {
    EXPECT_LT(Vector3::Distance(a.girl, b.girl), tolerance);
    EXPECT_LT(Vector3::Distance(a.butterfly, b.butterfly), tolerance);
    EXPECT_NEAR(a.flowerScale, b.flowerScale, 0.02f);
    EXPECT_NEAR(std::fmod(a.treeAngle + 180.0f, 360.0f), std::fmod(b.treeAngle + 180.0f, 360.0f), 0.2f);
  };
  const Pose atStart = pose();
  auto shown = [&] { return Object("NextButton").GetComponent<Collider2D>()->enabled(); };
  const double length = Object("NextButton").GetComponent<AudioSource>()->clip->length();
  harness_->RunUntil([&] { return Time::time() - pageStart >= kSample; }, 2);
  const Pose early = pose();
  Tap("Flower");  // the page's other event, so the narration's count alone shows the button

  harness_->RunFor(3.0);  // the walk has ended, the butterfly is on its way back
  ASSERT_GT(Vector3::Distance(pose().girl, atStart.girl), 4.0f);
  Tap("NextButton/ReadAgain");
  {
    SCOPED_TRACE("just after read again");
    expectNear(pose(), atStart, 0.05f);
  }
  const double replayStart = Time::time();
  harness_->RunUntil([&] { return Time::time() - replayStart >= kSample; }, 2);
  {
    SCOPED_TRACE("as long after read again as after the page's start");
    const Pose again = pose();
    expectNear(again, early, 0.15f);
    EXPECT_EQ(again.wing, early.wing) << "the flip-book runs from its first frame";
  }

  ASSERT_TRUE(harness_->RunUntil([&] { return Time::time() - pageStart >= length + 0.9; }, length + 2));
  EXPECT_FALSE(shown());
  ASSERT_TRUE(harness_->RunUntil([&] { return Time::time() - pageStart >= length + 1.1; }, 1));
  EXPECT_TRUE(shown()) << "the narration and the flower counted once each, as without read again";
}

TEST_F(Book, AfterTheLastPageTheEndScreenReadsAgainOrOpensThePagePicker) {
  struct Case {
    const char* control;
    const char* scene;
  };
  for (const Case& c : {Case{"EndScreen/Panel/ReadFromStart", "Scene01"}, Case{"EndScreen/Panel/ChoosePage", "MainMenuScene"},
                        Case{"EndScreen/Panel/GoOn", "Cartoons"}}) {
    SCOPED_TRACE(c.control);
    Open("Scene15");
    EXPECT_EQ(GameObject::Find("EndScreen/Panel"), nullptr) << "hidden until the book ends";
    const double length = Object("NextButton").GetComponent<AudioSource>()->clip->length();
    harness_->RunFor(length + 1.1);
    Tap("NextButton");
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Scene15") << "the end screen comes before any other scene";
    ASSERT_NE(GameObject::Find("EndScreen/Panel"), nullptr);
    Tap(c.control);
    EXPECT_EQ(SceneManager::GetActiveScene().name, c.scene);
  }
}

}  // namespace
