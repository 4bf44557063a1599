// The quad pager: pages and icons for several list sizes, the place lookup, and the carousel.
#include <set>

#include "ads/CrossAdsUi.h"
#include "ads/QuadPagerLayout.h"
#include "engine/core/Log.h"
#include "tests/ads/CrossAdsFixture.h"

namespace ui = advertising::ui;

namespace {

using namespace cross_test;
using CrossAd::CrossAds;
using engine::GameObject;
using engine::ScriptedAnswer;

// Build must run before the helpers are used, since they read display, which is null until then.
class QuadPager : public CrossAdsTest {
 protected:
  // A list of n icon records (weights from `weights`, 1 when it runs short), pictures answered, the pager
  // in use and shown in the first scene.
  void Build(int n, std::vector<int> weights = {}, std::string quadScenes = "1") {
    std::vector<std::string> items;
    std::vector<std::string> icons;
    for (int i = 0; i < n; ++i) {
      const int w = static_cast<size_t>(i) < weights.size() ? weights[static_cast<size_t>(i)] : 1;
      icons.push_back("q" + std::to_string(i) + ".png");
      items.push_back(Item(1, 100 + i, icons.back(), "com.q" + std::to_string(i), w));
    }
    // Answers are in place before the overlay is made, so its first refresh already finds the
    // list. The half second that follows lets the pager be built and stays far below the 30 s of
    // the first automatic turn.
    net->Answer(ListUrl(), ScriptedAnswer::Ok(List(items)));
    AnswerPictures(icons);
    display = BuildOverlay([quadScenes](CrossAds& c) {
      c.QuadActive = true;
      c.QuadScenes = quadScenes;
    });
    RunFor(0.5);
  }
  int Pages() const { return static_cast<int>(display->Quadpage.size()); }
  // The icons placed under page p (from 1), in place order.
  std::vector<GameObject*> IconsOn(int page) const {
    // QuadItem is one flat row over all pages: indexes 0 to 5 are page 1, 6 to 14 page 2 and 15 to
    // 23 page 3. Empty places are skipped, so the result can be shorter than the page and its
    // indexes then no longer match the places.
    std::vector<GameObject*> out;
    for (size_t t = 0; t < display->QuadItem.size(); ++t)
      if (advertising::quad_layout::PageOfTotal(static_cast<int32_t>(t)) == page && display->QuadItem[t])
        out.push_back(display->QuadItem[t].get());
    return out;
  }
  std::vector<float> PageXs() const {
    std::vector<float> out;
    for (const auto& p : display->Quadpage) out.push_back(ui::LocalXY(*p).x);
    return out;
  }
  // Presses the icon and returns the store link it opened.
  std::string Opened(GameObject* icon) {
    // Cleared first, so a link left from an earlier press cannot be taken for this one; a press
    // that opens nothing gives "".
    system->openedAddresses.clear();
    icon->GetComponent<engine::Button>()->onClick.Invoke();
    return system->openedAddresses.empty() ? "" : system->openedAddresses.back();
  }
  CrossAds* display = nullptr;
};

TEST_F(QuadPager, SixRecordsMakeOnePageWithTheFirstIconLarge) {
  Build(6);
  ASSERT_EQ(Pages(), 1);
  EXPECT_EQ(display->quadList.size(), 6u);
  const auto icons = IconsOn(1);
  ASSERT_EQ(icons.size(), 6u);
  EXPECT_EQ(icons[0]->name(), "Quad_image");  // the template itself, at its own place
  EXPECT_EQ(ui::LocalXY(*icons[0]), (engine::Vector2{-110, 110}));
  EXPECT_EQ(icons[1]->name(), "1");
  EXPECT_EQ(ui::LocalXY(*icons[1]), (engine::Vector2{240, 240}));
  EXPECT_EQ(icons[5]->GetComponent<engine::RectTransform>()->sizeDelta, (engine::Vector2{160, 160}));
  // Six different ids among six picks show that no record is drawn twice while others are still
  // waiting.
  std::set<int> ids;
  for (const auto& a : display->quadList) ids.insert(a.id);
  EXPECT_EQ(ids.size(), 6u);
  EXPECT_TRUE(display->QuadObj->activeSelf());
  EXPECT_TRUE(display->ourAdsVerticalDownloaded);
  EXPECT_EQ(Requests(std::string(kHost) + "/ads/showevent/"), 0);  // quad icons send no show events
}

// iconsPerPage needs one entry for each page, because the test indexes it by page number.
struct PagesCase {
  const char* name;
  int records;
  std::vector<int> weights;
  int pages;
  size_t picks;
  std::vector<size_t> iconsPerPage;
};

class QuadPagerSizes : public QuadPager, public ::testing::WithParamInterface<PagesCase> {};

TEST_P(QuadPagerSizes, PagesAndPicksFollowTheListSize) {
  const PagesCase& c = GetParam();
  Build(c.records, c.weights);
  ASSERT_EQ(Pages(), c.pages);
  EXPECT_EQ(display->quadList.size(), c.picks);
  for (int p = 1; p <= c.pages; ++p) EXPECT_EQ(IconsOn(p).size(), c.iconsPerPage[static_cast<size_t>(p - 1)]) << p;
  for (int p = 2; p <= c.pages; ++p) EXPECT_FLOAT_EQ(PageXs()[static_cast<size_t>(p - 1)], 900.0f * (p - 1));
}

// Pages follow the number of records, picks the number with a weight above 0. Ten records with six
// weighted make two pages, but the six picks fill only the first. Seven records with five weighted
// still make two pages, yet give no picks and no icons.
INSTANTIATE_TEST_SUITE_P(
    Lists, QuadPagerSizes,
    ::testing::Values(PagesCase{"Six", 6, {}, 1, 6, {6}}, PagesCase{"Seven", 7, {}, 2, 7, {6, 8}},
                      PagesCase{"Fifteen", 15, {}, 2, 15, {6, 9}}, PagesCase{"Sixteen", 16, {}, 3, 16, {6, 9, 9}},
                      PagesCase{"TenWithFourZero", 10, {1, 0, 1, 0, 1, 0, 1, 0, 1, 1}, 2, 6, {6, 0}},
                      PagesCase{"FiveWithWeight", 7, {1, 1, 1, 1, 1, 0, 0}, 2, 0, {0, 0}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(QuadPager, TheLastPageRepeatsTheFirstPicksOnceThePoolRunsOut) {
  Build(16);
  const auto third = IconsOn(3);
  ASSERT_EQ(third.size(), 9u);
  // Place 0: the sixteenth pick; places 1 to 8: the first eight picks again.
  EXPECT_EQ(Opened(third[0]), "bazaar://details?id=" + display->quadList[15].url);
  // Each record has its own store link, so a matching link identifies the pick: place 1 repeats
  // pick 0 and place 8 repeats pick 7.
  for (size_t i = 1; i < 9; ++i) EXPECT_EQ(Opened(third[i]), "bazaar://details?id=" + display->quadList[i - 1].url);

}

TEST_F(QuadPager, SevenRecordsLeaveTheSecondPagesNinthPlaceEmpty) {
  Build(7);
  EXPECT_EQ(display->QuadItem.size(), 15u);
  // Page 2 covers indexes 6 to 14. The seventh pick takes 6, and the seven picks repeated once
  // fill 7 to 13, which leaves nothing for 14. Code that walks QuadItem must expect such an empty
  // entry.
  EXPECT_FALSE(display->QuadItem[14]);
  EXPECT_EQ(Opened(display->QuadItem[6].get()), "bazaar://details?id=" + display->quadList[6].url);
  for (size_t t = 7; t < 14; ++t)
    EXPECT_EQ(Opened(display->QuadItem[t].get()), "bazaar://details?id=" + display->quadList[t - 7].url);
}

TEST_F(QuadPager, TheLookupGivesEachPlaceAndLogsAnIndexOutOfRange) {
  EXPECT_EQ(CrossAds::GetQuadItemPos(1, 0), (CrossAds::QuadPlace{-110, 110, 360}));
  EXPECT_EQ(CrossAds::GetQuadItemPos(1, 3), (CrossAds::QuadPlace{-240, -240, 160}));
  EXPECT_EQ(CrossAds::GetQuadItemPos(2, 0), (CrossAds::QuadPlace{-240, 240, 160}));
  // Later pages are a 3 by 3 grid filled row by row from the top left: index 5 is the second row's
  // last place, so x is 240 and y is 0.
  EXPECT_EQ(CrossAds::GetQuadItemPos(3, 5), (CrossAds::QuadPlace{240, 0, 160}));
  EXPECT_EQ(CrossAds::GetQuadItemPos(2, 8), (CrossAds::QuadPlace{240, -240, 160}));
  engine::LogCapture log;
  // Page 1 has six places and later pages nine, so 6 and 9 are the first indexes out of range.
  // Each gives an all-zero place and one log line, whose spelling is matched as written.
  EXPECT_EQ(CrossAds::GetQuadItemPos(1, 6), (CrossAds::QuadPlace{0, 0, 0}));
  EXPECT_EQ(CrossAds::GetQuadItemPos(2, 9), (CrossAds::QuadPlace{0, 0, 0}));
  EXPECT_EQ(log.Count("biggar than range!"), 2);
  EXPECT_EQ(advertising::quad_layout::TotalIndex(2, 0), 6);
  EXPECT_EQ(advertising::quad_layout::TotalIndex(3, 0), 15);
}

TEST_F(QuadPager, OnePagePagesInFromTheRight) {
  Build(6);
  display->NextQuadPage_();
  StepFrames(1);
  EXPECT_GT(PageXs()[0], 800.0f);  // put 900 to the right at once
  // Longer than the 0.51 s during which a move blocks the next press, so the page has come to
  // rest.
  RunFor(0.6);
  EXPECT_FLOAT_EQ(PageXs()[0], 0.0f);
}

TEST_F(QuadPager, ThreePagesGoRoundWithTheFirstEnteringFromTheRight) {
  Build(16);
  display->NextQuadPage_();
  RunFor(0.6);
  EXPECT_EQ(PageXs(), (std::vector<float>{-900, 0, 900}));
  display->NextQuadPage_();
  RunFor(0.6);
  EXPECT_EQ(PageXs(), (std::vector<float>{-1800, -900, 0}));
  // The last page is showing, so page 1 is put at 900 and slides to 0 while the others move on by
  // 900: -900 becomes -1800 and 0 becomes -900. The pages stay in a ring without being reordered
  // in Quadpage.
  display->NextQuadPage_();
  StepFrames(1);
  EXPECT_GT(PageXs()[0], 800.0f);
  RunFor(0.6);
  EXPECT_EQ(PageXs(), (std::vector<float>{0, -1800, -900}));
  // Going back moves the pages 900 to the right: page 3 returns from -900 to 0 and page 1 leaves
  // to 900.
  display->PrevQuadPage();
  RunFor(0.6);
  EXPECT_EQ(PageXs(), (std::vector<float>{900, -900, 0}));
}

TEST_F(QuadPager, ASecondPressWithinTheMoveIsDroppedAndHandPagingStopsTheAutomaticOne) {
  Build(16);
  display->NextQuadPage_();
  RunFor(0.3);
  display->NextQuadPage_();  // within 0.51 s
  // Now 0.7 s after the first press, enough for its move to end; a queued second press would have
  // changed the positions.
  RunFor(0.4);
  EXPECT_EQ(PageXs(), (std::vector<float>{-900, 0, 900}));
  RunFor(61.0);  // two automatic turns would have come
  EXPECT_EQ(PageXs(), (std::vector<float>{-900, 0, 900}));
}

TEST_F(QuadPager, WithoutHandPagingThePagesTurnEvery30Seconds) {
  Build(16);
  // With the half second from Build this is 29.5 s, just before the first turn. The next 1.5 s
  // reach 31 s, which covers the turn and its slide.
  RunFor(29.0);
  EXPECT_EQ(PageXs(), (std::vector<float>{0, 900, 1800}));
  RunFor(1.5);
  EXPECT_EQ(PageXs(), (std::vector<float>{-900, 0, 900}));
  EXPECT_TRUE(display->QuadShow);
  RunFor(30.0);
  EXPECT_EQ(PageXs(), (std::vector<float>{-1800, -900, 0}));
}

// Its own flags decide where it shows, at every refresh (a scene change starts one): not only when its icons
// arrive, which left it hidden for the run when they came on another scene, or over every later one.
TEST_F(QuadPager, ShowsOnTheScenesItsFlagsNameAndHidesOnTheOthers) {
  // Flags are split by # and matched to scenes in order: shown in the first, hidden in the second,
  // shown in the third.
  Build(6, {}, "1#0#1");
  EXPECT_TRUE(display->QuadObj->activeSelf());
  engine::SceneManager::LoadScene("second");
  RunFor(1.0);
  EXPECT_FALSE(display->QuadObj->activeSelf());
  engine::SceneManager::LoadScene("third");
  RunFor(1.0);
  EXPECT_TRUE(display->QuadObj->activeSelf());
  EXPECT_EQ(Pages(), 1) << "shown again, not built again";
}

TEST_F(QuadPager, BuiltOnASceneItsFlagsLeaveOutItShowsOnTheFirstSceneTheyName) {
  Build(6, {}, "0#1");
  // The pager is built but hidden, so the later scene change only has to show it.
  EXPECT_FALSE(display->QuadObj->activeSelf());
  engine::SceneManager::LoadScene("second");
  RunFor(1.0);
  EXPECT_TRUE(display->QuadObj->activeSelf());
}

TEST_F(QuadPager, IsBuiltOncePerRun) {
  Build(6);
  // A second build would show up as more than six picks or a second page.
  RunFor(65.0);  // two more refreshes
  EXPECT_EQ(display->quadList.size(), 6u);
  EXPECT_EQ(Pages(), 1);
}

TEST_F(QuadPager, ASceneChangeBeforeTheListLeavesThePagerToBeBuiltWhenTheListComes) {
  std::vector<std::string> items, icons;
  for (int i = 0; i < 6; ++i) {
    icons.push_back("q" + std::to_string(i) + ".png");
    items.push_back(Item(1, 100 + i, icons.back(), "com.q" + std::to_string(i), 1));
  }
  // The list arrives at 3 s, the scene changes at 0.1 s, and the empty check is made at 1.1 s. The
  // last wait ends at 4.1 s, so a refresh that found no list must not mark the pager as built.
  net->Answer(ListUrl(), ScriptedAnswer::Ok(List(items)).AfterSeconds(3.0));
  AnswerPictures(icons);
  display = BuildOverlay([](CrossAds& c) { c.QuadActive = true; });
  RunFor(0.1);
  engine::SceneManager::LoadScene("second");
  RunFor(1.0);  // the scene change's refresh finds no list yet
  EXPECT_TRUE(display->quadList.empty());
  RunFor(3.0);
  EXPECT_EQ(display->quadList.size(), 6u);
  EXPECT_EQ(Pages(), 1);
  EXPECT_EQ(IconsOn(1).size(), 6u);
}

}  // namespace
