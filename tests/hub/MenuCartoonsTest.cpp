// The chapter list of a cartoon series and the cartoon-address fetch.
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hub/AnimationChapter.h"
#include "tests/hub/MenuFixture.h"

namespace {

using namespace menu_test;
using engine::ScriptedAnswer;

// Checks the chapter list that a series opens and the fetch of a cartoon's address by its id. The
// fixture scripts a document with one series and one plain cartoon, starts the menu and opens
// their category, so each test begins on the item list. From there a tap or a direct controller
// call leads to the chapters, to a page in the browser or back. The address tests start the fetch
// as a routine and follow it through analytics counts, static click state and, on failure, the
// reload of the scene.
class MenuCartoons : public MenuTest {
 protected:
  // Item 40 is a series of `chapters` chapters titled Part, numbered 1, 2, ...; item 41 a plain cartoon.
  void StartWithSeries(int chapters) {
    // Order 1 puts the series ahead of the plain cartoon, so ItemEntry(0) is the series.
    Item series = It(40, {3}, {1});
    for (int i = 1; i <= chapters; ++i) {
      // Chapter ids start at 101, apart from the item ids 40 and 41, so a mix-up of the two shows
      // in the checks.
      series.chapters.push_back({100 + i, "Part", std::to_string(i), "c" + std::to_string(i) + ".jpg"});
      net->Answer(std::string(kHostA) + "/storage/images/c" + std::to_string(i) + ".jpg", ScriptedAnswer::Ok(Png()));
    }
    AnswerHub(Document({series, It(41, {3}, {2})}));
    ASSERT_TRUE(StartMenu());
    menu().OnClickCategory(3);
    // The second of the two entries is full size at 0.15 + 0.3 = 0.45 s, so taps after this wait
    // meet fully grown entries.
    RunFor(0.6);
  }
  engine::GameObject& ItemEntry(int k) { return *Node(kItemContent).transform().GetChild(k)->gameObject(); }
  engine::GameObject& ChapterEntry(int k) { return *Node(kChapterContent).transform().GetChild(k)->gameObject(); }
  // n counts from 1 like the chapter numbers, while ChapterEntry counts from 0: the icon of
  // ChapterEntry(5) is ChapterIcon(6).
  std::string ChapterIcon(int n) { return std::string(kHostA) + "/storage/images/c" + std::to_string(n) + ".jpg"; }
};

TEST_F(MenuCartoons, ASeriesListsItsChaptersInOrderWithTitleAndNumber) {
  StartWithSeries(3);
  Tap(ItemEntry(0));
  EXPECT_EQ(velmora::ValuesPasser::LastAnimClick, 40);
  EXPECT_EQ(menu().CurrentUi, "GamesScrollView");
  EXPECT_EQ(Children(kChapterContent), (std::vector<std::string>{"101", "102", "103"}));
  for (int k = 0; k < 3; ++k) {
    auto* chapter = ChapterEntry(k).GetComponent<velmora::AnimationChapter>();
    // The label is the chapter's title and number joined by a space.
    EXPECT_EQ(chapter->title->text, "Part " + std::to_string(k + 1));
    EXPECT_EQ(chapter->index, k + 1);
    EXPECT_EQ(chapter->id, 101 + k);
  }
  EXPECT_TRUE(browser->openings.empty()) << "a series opens no page";
}

TEST_F(MenuCartoons, ChoosingAChapterOpensItsPageAndKeepsTheSeriesAsLastClick) {
  StartWithSeries(3);
  Tap(ItemEntry(0));
  RunFor(0.6);
  Tap(ChapterEntry(1));
  ASSERT_TRUE(RunUntil([&] { return !browser->openings.empty(); }, 1.0));
  // The second entry is chapter 102, and its address is completed with campaign and reference id
  // just as an item's is.
  EXPECT_EQ(browser->openings[0].address, "http://play.test/chapter/102?a=1camp_1000" + system->versionName +
                                              "&reference_id=" + velmora::ValuesPasser::GetFirstOpenDate());
  // The last click stays on the series; the chapter's id 102 does not replace it.
  EXPECT_EQ(velmora::ValuesPasser::LastAnimClick, 40);
}

TEST_F(MenuCartoons, EightChaptersLoadFiveIconsAtOnceAndTheRestAsTheyScrollIn) {
  StartWithSeries(8);
  menu().OnClickAnimation(40);
  StepFrames(1);
  for (int n = 1; n <= 5; ++n) EXPECT_TRUE(Requested(ChapterIcon(n))) << n;
  // After a second the waiting time is no longer what holds the icons back, so the missing
  // requests come from the distance alone.
  RunFor(1.0);
  for (int n = 6; n <= 8; ++n) EXPECT_FALSE(Requested(ChapterIcon(n))) << n;
  // Chapter 6 at 2750, 7 at 3250, 8 at 3750: scrolling by 800 brings the first two below 2500.
  Node(kChapterContent).GetComponent<engine::RectTransform>()->anchoredPosition = {-800, 0};
  // The shift puts chapters 6, 7 and 8 at 1950, 2450 and 2950.
  StepFrames(2);
  EXPECT_TRUE(Requested(ChapterIcon(6)));
  EXPECT_TRUE(Requested(ChapterIcon(7)));
  EXPECT_FALSE(Requested(ChapterIcon(8)));
}

TEST_F(MenuCartoons, BackFromTheChapterListReturnsToTheSameCategorysItems) {
  StartWithSeries(2);
  menu().OnClickAnimation2(40);
  menu().BackBtn();
  EXPECT_EQ(menu().CurrentUi, "CategoriesScrollView");
  EXPECT_EQ(Children(kItemContent), (std::vector<std::string>{"40", "41"}));
  EXPECT_TRUE(Shown("MenuCanvas/CategoriesAndGamesUI/DownUI/CategoriesScrollView"));
}

TEST_F(MenuCartoons, AnUnknownSeriesChangesNothing) {
  StartWithSeries(2);
  // An id that matches no item must leave both the current page and the empty chapter list as they
  // were.
  menu().OnClickAnimation2(999);
  EXPECT_EQ(menu().CurrentUi, "CategoriesScrollView");
  EXPECT_TRUE(Children(kChapterContent).empty());
}

TEST_F(MenuCartoons, ACartoonAddressFetchedByIdOpensWithTheCampaign) {
  StartWithSeries(1);
  // The body is the bare address as plain text, not JSON.
  net->Answer(std::string(kHostA) + "/manage/animation/get/77", ScriptedAnswer::Ok("http://toons.test/play/77?x=1"));
  menu().StartRoutine(menu().GetInstanceAnimUrl(77));
  // The routine runs up to its request as soon as it is started, so the count, the loader and the
  // request are there before any frame passes.
  EXPECT_EQ(analytics->Count("GetInstanceAnimUrl_77"), 1);
  EXPECT_TRUE(Shown("MenuCanvas/Loader"));
  EXPECT_EQ(net->requests().back().request.timeoutSeconds, 20);
  ASSERT_TRUE(RunUntil([&] { return !browser->openings.empty(); }, 1.0));
  EXPECT_EQ(analytics->Count("GetInstanceAnimUrl_77_success"), 1);
  EXPECT_EQ(browser->openings[0].address, "http://toons.test/play/77?x=1camp_1000" + system->versionName +
                                              "&reference_id=" + velmora::ValuesPasser::GetFirstOpenDate());
}

TEST_F(MenuCartoons, AFailedAddressFetchForgetsThePendingCartoonAndReloadsTheScene) {
  StartWithSeries(1);
  net->Answer(std::string(kHostA) + "/manage/animation/get/77",
              ScriptedAnswer::ConnectionError("Request timeout").AfterSeconds(20));
  // Set by hand so that the reset to 0 after the failure can be seen.
  velmora::ValuesPasser::LastAnimClick = 77;
  menu().StartRoutine(menu().GetInstanceAnimUrl(77));
  // By id: a new controller may be allocated where the old one was.
  const engine::ObjectId before = menu().id();
  // The failure arrives at 20 s: at 19.9 s the same controller is still there, and at 20.1 s the
  // scene has been reloaded.
  RunFor(19.9);
  EXPECT_EQ(menu().id(), before);
  RunFor(0.2);
  EXPECT_EQ(analytics->Count("GetInstanceAnimUrl_77_fail"), 1);
  EXPECT_EQ(velmora::ValuesPasser::LastAnimClick, 0);
  EXPECT_TRUE(velmora::ValuesPasser::instanceUrl->empty());
  ASSERT_NE(velmora::MainMenuController::Instance.get().get(), nullptr);
  EXPECT_NE(menu().id(), before) << "the menu scene was loaded again";
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "VelmoraScene");
}

}  // namespace
