// The menu's rating popup, and the story's rate-us button reaching it.
#include "appstate/PrefsKeys.h"
#include "engine/media/Resources.h"
#include "engine/media/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hub/CacheFiles.h"
#include "platform/Services.h"
#include "platform/gate/ParentalGate.h"
#include "story/GameManager.h"
#include "tests/hub/MenuFixture.h"

namespace {

using namespace menu_test;

// Star pictures under a resources folder of the test's own.
class StarPictures {
 public:
  // The old root is saved before the new one is set, and both pictures are on disk by then. The
  // destructor puts the root back before the temporary folder is removed.
  StarPictures() : previous_(engine::Resources::root()) {
    const std::filesystem::path stars = folder_.path() / "BaseClient/Sprites/Star";
    std::filesystem::create_directories(stars);
    velmora::WriteFileAtomically(stars / "star icon off.png", Png());
    // The lit star is 3 pixels wide and the unlit one 2, so the width of a sprite's texture tells
    // which picture a star shows. The pixels themselves do not matter.
    engine::Texture on(3, 3);
    const std::vector<uint8_t> bytes = on.EncodeToPNG();
    velmora::WriteFileAtomically(stars / "star icon on.png", bytes);
    engine::Resources::SetRoot(folder_.path());
  }
  ~StarPictures() { engine::Resources::SetRoot(previous_); }

 private:
  testing_support::TempFolder folder_;
  std::filesystem::path previous_;
};

class MenuRating : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // Answers can be set only after the base SetUp has created the transport.
    AnswerHub(Document({It(1, {3}, {1})}));
    ASSERT_TRUE(StartMenu());
  }
  // 3 for a lit star, 2 for an unlit one, 0 for none.
  std::string Stars() {
    // Two lit stars out of five read "33222".
    std::string out;
    for (int i = 1; i <= 5; ++i) {
      const auto& sprite = Node("MenuCanvas/StarUI/popup/votebox/Star" + std::to_string(i)).GetComponent<engine::Image>()->sprite;
      out += sprite ? std::to_string(sprite->texture()->width()) : "0";
    }
    return out;
  }
  void Press(const std::string& control) {
    // Raises the click directly, without a pointer, so it reaches a control even when its page is
    // hidden.
    Node("MenuCanvas/StarUI/popup/votebox/" + control).GetComponent<engine::Button>()->onClick.Invoke();
  }
  // Built before SetUp runs, so the resources root already points at these pictures when the menu
  // loads.
  StarPictures pictures;
};

TEST_F(MenuRating, ThePopupGrowsInWhenOpened) {
  menu().ShowStarRate();
  EXPECT_TRUE(Shown("MenuCanvas/StarUI"));
  // The scale is 0 at once, overshoots to 1.2 after 0.2 s and settles at 1 after 0.3 s.
  EXPECT_EQ(Node("MenuCanvas/StarUI/popup").transform().localScale().x, 0.0f);
  RunFor(0.2);
  EXPECT_FLOAT_EQ(Node("MenuCanvas/StarUI/popup").transform().localScale().x, 1.2f);
  RunFor(0.1);
  EXPECT_FLOAT_EQ(Node("MenuCanvas/StarUI/popup").transform().localScale().x, 1.0f);
}

TEST_F(MenuRating, ALowRatingShowsTheThankYouTextAndFreezesTheStars) {
  menu().ShowStarRate();
  Press("Send");
  EXPECT_EQ(engine::Prefs::GetInt(velmora::prefs_keys::kVote), 0) << "no stars: nothing is sent";
  Press("Star2");
  EXPECT_EQ(Stars(), "33222");
  Press("Send");
  // The stored value is not the number of stars: a rating of two stores 1.
  EXPECT_EQ(engine::Prefs::GetInt(velmora::prefs_keys::kVote), 1);
  EXPECT_FALSE(Shown("MenuCanvas/StarUI/popup/votebox"));
  EXPECT_TRUE(Node("MenuCanvas/StarUI/popup/Badtxt").GetComponent<engine::Text>()->enabled());
  // Only the vote box gives way to the text; the popup around it stays open and no store page is
  // opened.
  EXPECT_TRUE(Shown("MenuCanvas/StarUI"));
  EXPECT_TRUE(system->openedAddresses.empty());

  // After a rating the stars stay as they are, but the popup still opens.
  Press("Star5");
  EXPECT_EQ(Stars(), "33222");
  EXPECT_EQ(menu().starRate, 2);
  // Hidden by hand, so that the next call has to show the popup again in spite of the stored vote.
  menu().StarUI->SetActive(false);
  menu().ShowStarRate();
  EXPECT_TRUE(Shown("MenuCanvas/StarUI"));
}

TEST_F(MenuRating, AHighRatingOpensTheStorePageAndClosesThePopup) {
  menu().ShowStarRate();
  // Four stars already count as a high rating, where two did not.
  Press("Star4");
  Press("Send");
  EXPECT_FALSE(Shown("MenuCanvas/StarUI"));
  EXPECT_EQ(system->openedAddresses, (std::vector<std::string>{"market://details?id=" + system->packageId}));
  EXPECT_TRUE(engine::Prefs::HasKey(velmora::prefs_keys::kVote));
}

// The scene file's own controls: the category page's rate button opens the popup, its close control shuts
// it, and the menu stays.
TEST_F(MenuRating, TheCategoryPagesButtonOpensThePopupAndItsCloseControlShutsIt) {
  Tap(Node("MenuCanvas/GradeUI/RateButton"));
  EXPECT_TRUE(Shown("MenuCanvas/StarUI"));
  // Longer than the 0.3 s the popup takes to grow in, so the close control has its full size when
  // it is tapped.
  RunFor(0.4);
  Tap(Node("MenuCanvas/StarUI/popup/Close"));
  EXPECT_FALSE(Shown("MenuCanvas/StarUI"));
  // Gives a scene change that the tap might have started time to show before the scene is checked.
  StepFrames(3);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "VelmoraScene");
  EXPECT_FALSE(menu().leaving());
}

TEST_F(MenuRating, AHighRatingMeetsTheParentalGateBeforeTheStorePage) {
  auto gate = std::make_shared<platform::ParentalGate>(5);
  // Has to be in place before Send, which goes to the gate instead of straight to the store page.
  platform::Services::SetParentalGate(gate);
  menu().ShowStarRate();
  Press("Star5");
  Press("Send");
  ASSERT_TRUE(gate->isAsking());
  EXPECT_TRUE(system->openedAddresses.empty()) << "asked, not opened";
  // Closes the gate without an answer, which must not count as passing it.
  gate->Close();
  EXPECT_TRUE(system->openedAddresses.empty()) << "closed: nothing opened";
  EXPECT_TRUE(engine::Prefs::HasKey(velmora::prefs_keys::kVote)) << "the rating itself is kept, as without the gate";
  // The services are reached through static calls, so the gate is taken out again and later tests
  // do not meet it.
  platform::Services::SetParentalGate(nullptr);
}

TEST_F(MenuRating, TheStorysRateUsButtonOpensTheMenusPopup) {
  // The story's object is given no reference to the menu and has to find it by itself.
  auto* pages = engine::GameObject::Create("Pages")->AddComponent<GameManager>();
  pages->RateUsButton();
  EXPECT_TRUE(Shown("MenuCanvas/StarUI"));
}

// Uses a bare harness and not MenuTest, so no menu scene is ever loaded and the button has to cope
// with a missing menu.
TEST(RateUsWithoutMenu, NothingHappens) {
  testing_support::EngineHarness harness;
  auto* pages = engine::GameObject::Create("Pages")->AddComponent<GameManager>();
  pages->RateUsButton();
  harness.StepFrames(1);
  EXPECT_EQ(velmora::MainMenuController::Instance.get().get(), nullptr);
}

}  // namespace
