// Every screen of the menu has a back control a finger can reach: the category page and the failure screen
// leave the menu by a tap, as the device's back key does (the lists have their own back control).
#include "engine/scene/SceneManager.h"
#include "tests/hub/MenuFixture.h"

namespace {

using namespace menu_test;
using engine::ScriptedAnswer;

class MenuBackControls : public MenuTest {
 protected:
  // Taps the control at its point on the screen, through the pointer like a finger.
  void ExpectTapLeavesTheMenu(std::string_view control) {
    int exits = 0;
    velmora::MainMenuController::OnVelmoraExit->AddListener([&] { ++exits; });
    engine::GameObject& back = Node(control);
    ASSERT_TRUE(back.activeInHierarchy()) << control << " is not shown";
    harness().Tap(back);
    StepFrames(3);
    EXPECT_EQ(exits, 1) << control;
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Home") << control;
  }
};

TEST_F(MenuBackControls, TheCategoryPageHasABackControlThatLeavesTheMenu) {
  AnswerHub(Document({It(1, {3}, {1}), It(2, {5}, {1})}));
  ASSERT_TRUE(StartMenu());
  RunFor(1.0);
  ASSERT_TRUE(Shown("MenuCanvas/GradeUI"));
  ExpectTapLeavesTheMenu("MenuCanvas/GradeUI/Back");
}

TEST_F(MenuBackControls, TheFailureScreenHasABackControlBesideRetry) {
  for (const char* host : {kToons, kMessages})
    net->Answer(std::string(host) + "/velmoralink.txt", ScriptedAnswer::Status(404, "missing"));
  LoadMenu();
  ASSERT_TRUE(RunUntil([&] { return Shown("MenuCanvas/FailUI"); }, 5.0));
  RunFor(1.0);  // the popup has grown in
  ExpectTapLeavesTheMenu("MenuCanvas/FailUI/popup/Back");
}

}  // namespace
