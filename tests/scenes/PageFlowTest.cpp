// Story pages built from their files play as pages do: the props' taps and the narration count towards the
// next button, the next button turns the page, the pause menu slides and restarts.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/http/Http.h"
#include "engine/http/ScriptedTransport.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scenefile/SceneFile.h"
#include "story/NextButtonBehaviourScript.h"
#include "story/Rate.h"
#include "tests/scenes/SceneTestSupport.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using scenes_test::AppRegistry;
using scenes_test::AssetsFolder;

namespace {

class PageFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_ = scenes_test::ShippedScenesHarness();
    ASSERT_TRUE(harness_);
  }

  void Open(const std::string& scene) { scenes_test::OpenScene(*harness_, scene); }

  GameObject& Object(const std::string& path) { return scenes_test::ObjectAt(path); }

  bool NextShown() {
    GameObject& next = Object("NextButton");
    return next.GetComponent<CircleCollider2D>()->enabled() && next.GetComponent<SpriteRenderer>()->enabled();
  }

  double NarrationSeconds() {
    auto* source = Object("NextButton").GetComponent<AudioSource>();
    return source && source->clip ? source->clip->length() : 0;
  }

  scenes_test::ResourcesRoot root_{AssetsFolder()};
  std::unique_ptr<testing_support::EngineHarness> harness_;
};

struct Tap {
  const char* path;
  double thenWait;
};
struct FlowCase {
  const char* scene;
  std::vector<Tap> taps;  // done while the narration plays
  const char* nextScene;
  const char* thenTap = nullptr;  // a control the next button shows on its way to the next scene
  friend void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.scene; }
};

class PageFlows : public PageFlow, public ::testing::WithParamInterface<FlowCase> {};

TEST_P(PageFlows, TheNextButtonAppearsAfterTheTapsAndTheNarrationAndTurnsThePage) {
  const FlowCase c = GetParam();
  Open(c.scene);
  const double narration = NarrationSeconds();
  ASSERT_GT(narration, 1.0) << "the page's narration clip is loaded";
  EXPECT_TRUE(Object("NextButton").GetComponent<AudioSource>()->isPlaying()) << "the narration starts with the page";
  EXPECT_FALSE(NextShown());

  double waited = 0;
  for (const Tap& tap : c.taps) {
    harness_->Tap(Object(tap.path));
    harness_->RunFor(tap.thenWait);
    waited += tap.thenWait;
  }
  ASSERT_LT(waited + 0.1, narration + 1.0) << "the taps end before the narration is counted";
  EXPECT_FALSE(NextShown()) << "the narration has not been counted yet";
  harness_->RunFor(narration + 1.0 - waited + 0.1);
  EXPECT_TRUE(NextShown());

  harness_->Tap(Object("NextButton"));
  harness_->StepFrames(2);
  if (c.thenTap) {
    EXPECT_EQ(SceneManager::GetActiveScene().name, c.scene);
    harness_->Tap(Object(c.thenTap));
    harness_->StepFrames(2);
  }
  EXPECT_EQ(SceneManager::GetActiveScene().name, c.nextScene);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PageFlows,
    ::testing::Values(
        // The rabbit counts once its hop has ended (2 s after the tap).
        FlowCase{"Scene01", {{"Rabbit", 2.2}}, "Scene02"},
        // The girl's moment ends 2 s after her tap; the wolf counts at the top of its climb.
        FlowCase{"Scene06", {{"Girl", 0.2}, {"Wolf", 1.2}, {"Wolf", 1.2}, {"Wolf", 0.2}}, "Scene07"},
        // Grandma's hands wave, and her own event counts.
        FlowCase{"Scene14", {{"Grandma/Hands", 0.8}}, "Scene15"},
        // The last page's next button shows the end screen, whose go-on control leads to the cartoons.
        FlowCase{"Scene15", {}, "Cartoons", "EndScreen/Panel/GoOn"}),
    [](const auto& p) { return std::string(p.param.scene); });

TEST_F(PageFlow, AWolfTappedOnlyTwiceKeepsTheButtonHidden) {
  Open("Scene06");
  harness_->Tap(Object("Girl"));
  harness_->Tap(Object("Wolf"));
  harness_->RunFor(1.2);
  harness_->Tap(Object("Wolf"));
  harness_->RunFor(NarrationSeconds() + 1.5);
  EXPECT_EQ(Object("NextButton").GetComponent<NextButtonBehaviourScript>()->eventHappendCount, 2);
  EXPECT_FALSE(NextShown());
}

TEST_F(PageFlow, ThePauseMenuSlidesOpenAndRestartsTheStory) {
  Open("Scene03");
  GameObject& panel = Object("PauseMenu");
  EXPECT_NEAR(Vector3::Distance(panel.transform().position(), {-10.25f, 4, -2}), 0, 0.001f);
  harness_->Tap(Object("PauseMenu/PauseButton"));
  harness_->RunFor(0.4);
  EXPECT_NEAR(Vector3::Distance(panel.transform().position(), {-8, 4, -2}), 0, 0.001f);
  harness_->Tap(Object("PauseMenu/RestartStory"));
  harness_->StepFrames(2);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "00");
}

TEST_F(PageFlow, TheStartMenuPlaysIntoTheFirstPageAndOpensTheRatingPopup) {
  Open("00");
  // The cartoon promotion opens over the start menu first.
  GameObject* promotion = GameObject::Find("VelmoraAds/Panel");
  ASSERT_NE(promotion, nullptr) << "the promotion is not shown";
  harness_->Tap(*GameObject::Find("VelmoraAds/Panel/Close"));
  harness_->StepFrames(2);
  EXPECT_FALSE(promotion->activeSelf());
  harness_->Tap(Object("Menu/RateButton"));
  harness_->RunFor(0.5);
  EXPECT_TRUE(Rate::IsShowed);
  harness_->Tap(Object("CommentPopup/Popup/box1/Star2"));
  harness_->Tap(Object("CommentPopup/Popup/box1/Send"));
  harness_->StepFrames(2);
  EXPECT_TRUE(Object("CommentPopup/Popup/badstar").activeSelf()) << "two stars show the thank-you state";
  harness_->Tap(Object("CommentPopup/Popup/Close"));
  harness_->RunFor(0.5);
  EXPECT_FALSE(Rate::IsShowed);
  harness_->Tap(Object("Menu/PlayButton"));
  harness_->StepFrames(2);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Scene01");
}

// A story page carries no menu: its rate-us control brings the menu scene up with the menu's rating popup
// open over the catalogue, and the popup's close control comes back to the page.
TEST_F(PageFlow, ThePauseMenusRateUsOpensTheMenusRatingPopupAndClosingItReturnsToThePage) {
  auto scripted = std::make_unique<ScriptedTransport>();
  ScriptedTransport& net = *scripted;
  Http::Install(std::move(scripted));
  const std::string hub = "http://hub.test";
  // The scene file leaves the link hosts to the player's settings: unset, the link file's path is asked for.
  net.Answer("/velmoralink.txt", ScriptedAnswer::Ok(hub + "#" + hub + "#100"));
  net.Answer(hub + "/storage/json_v2/json_ver/7.txt", ScriptedAnswer::Ok(R"({"version":1})"));
  net.Answer(hub + "/storage/json_v2/json_data/7.txt",
             ScriptedAnswer::Ok(R"({"campain":"c","selected_category":0,"animations":[],"categories":[]})"));
  Open("Scene03");
  harness_->Tap(Object("PauseMenu/PauseButton"));
  harness_->RunFor(0.4);
  harness_->Tap(Object("PauseMenu/RateUs"));
  harness_->StepFrames(2);
  ASSERT_EQ(SceneManager::GetActiveScene().name, "VelmoraScene");
  const auto popupShown = [] {
    GameObject* popup = GameObject::Find("VelmoraMenu/MenuCanvas/StarUI");
    return popup && popup->activeInHierarchy();
  };
  ASSERT_TRUE(harness_->RunUntil(popupShown, 5.0));
  harness_->RunFor(0.4);
  harness_->Tap(Object("VelmoraMenu/MenuCanvas/StarUI/popup/Close"));
  harness_->StepFrames(3);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Scene03");
}

TEST_F(PageFlow, ThePagePickerOpensTheChosenPage) {
  Open("MainMenuScene");
  harness_->Tap(Object("PagePicker/Page05"));
  harness_->StepFrames(2);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Scene05");
}

}  // namespace
