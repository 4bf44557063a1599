// Reading the two promoted-apps lists, and what the display does with its list's answer.
#include <boost/json/value.hpp>

#include "ads/CrossAdsLists.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "tests/ads/CrossAdsFixture.h"

namespace {

using namespace cross_test;
using CrossAd::CrossAds;
using engine::ScriptedAnswer;

// Text that does not parse fails the test, but a null value is still returned so that the caller's
// reading can go on.
boost::json::value J(const std::string& text) {
  auto v = engine::json::Parse(text);
  EXPECT_TRUE(v) << text;
  return v ? *v : boost::json::value();
}

// Type 1 goes to the icons, 2 to the banners and 3 to the videos; the item of type 4 lands
// nowhere.
TEST(CrossPromotionListReading, ItemsGoToTheListOfTheirTypeAndOthersAreSkipped) {
  const auto list = CrossAd::ReadCrossPromotionList(J(List(
      {Item(1, 11, "i.png", "com.a", 2), Item(2, 12, "b.png", "com.b", 0), Item(3, 13, "v.png", "com.v", 1),
       Item(4, 14, "x.png", "com.x", 5), Item(2, 15, "c.png", "https://c.test/p", 3)},
      "https://game.test/play", 2)));
  ASSERT_TRUE(list);
  EXPECT_EQ(list->webviewurl, "https://game.test/play");
  EXPECT_EQ(list->webview_orientation, 2);
  ASSERT_EQ(list->iconList.size(), 1u);
  // The weight is the last field. The 0 before it has no counterpart in the served item.
  EXPECT_EQ(list->iconList[0], (CrossAd::ads{11, "i.png", "com.a", 0, 2}));
  ASSERT_EQ(list->bannerList.size(), 2u);
  EXPECT_EQ(list->bannerList[0].weight, 0);  // kept, though never picked
  EXPECT_EQ(list->bannerList[1].url, "https://c.test/p");
  ASSERT_EQ(list->videoList.size(), 1u);
  EXPECT_EQ(list->videoList[0].id, 13);
}

// Only the first item is read. The others each have one fault: no weight, a number as icon, an id
// too large for an integer, a type given as text, and an entry that is no object. A type written
// as 1.0 still counts as 1.
TEST(CrossPromotionListReading, NumbersGoThroughSinglePrecisionAndFaultyItemsAreSkipped) {
  engine::LogCapture log;
  const auto list = CrossAd::ReadCrossPromotionList(J(R"({"items":[
      {"ads_type":1.0,"id":16777217,"icon":"a","url":"u","weight":2.9},
      {"ads_type":1,"id":2,"icon":"b","url":"u"},
      {"ads_type":1,"id":3,"icon":7,"url":"u","weight":1},
      {"ads_type":1,"id":1e20,"icon":"c","url":"u","weight":1},
      {"ads_type":"1","id":4,"icon":"d","url":"u","weight":1},
      5]})"));
  ASSERT_TRUE(list);
  ASSERT_EQ(list->iconList.size(), 1u);
  // 16777217 is 2^24 + 1, which single precision cannot hold, so it becomes 16777216. The weight
  // 2.9 loses its fraction and becomes 2.
  EXPECT_EQ(list->iconList[0].id, 16777216);  // the nearest single-precision value
  EXPECT_EQ(list->iconList[0].weight, 2);
  EXPECT_EQ(log.Count("skipped"), 5);
}

TEST(CrossPromotionListReading, OutsideInputIsBounded) {
  std::vector<std::string> items;
  for (int i = 0; i < 600; ++i) items.push_back(Item(1, i, "i" + std::to_string(i), "com.a", 1));
  // This item comes after 600 others, where the cap on the list would hide it anyway. The overlong
  // name is therefore tried again below in a list of its own.
  items.push_back(Item(1, 9999, std::string(300, 'x'), "com.a", 1));
  engine::LogCapture log;
  const auto many = CrossAd::ReadCrossPromotionList(J(List(items)));
  ASSERT_TRUE(many);
  EXPECT_EQ(many->iconList.size(), CrossAd::kMaxListItems);
  const auto longIcon = CrossAd::ReadCrossPromotionList(J(List({Item(1, 1, std::string(300, 'x'), "com.a", 1)})));
  ASSERT_TRUE(longIcon);
  EXPECT_TRUE(longIcon->iconList.empty());
}

// The result is an absent list, not an empty one, so a caller can tell an answer without items
// from one whose items were all skipped.
TEST(CrossPromotionListReading, AnEmptyObjectOrOtherValueAddsNothing) {
  EXPECT_FALSE(CrossAd::ReadCrossPromotionList(J("{}")));
  EXPECT_FALSE(CrossAd::ReadCrossPromotionList(J("[1]")));
  EXPECT_FALSE(velmora::ReadMenuAdsList(J("{}")));
}

// The second item has the wrong type and the third lacks wait, so one remains. An empty sound name
// counts as present: the first item has one and is still read.
TEST(MenuAdsListReading, OnlyIconTypeItemsWithEveryKeyAreRead) {
  const auto list = velmora::ReadMenuAdsList(J(R"({"items":[
      {"ads_type":1,"id":5,"icon":"m.png","url":"com.m","weight":3,"sound_start":"s.mp3","sound_end":"",
       "duration_start":4,"duration_end":2,"wait":60},
      {"ads_type":2,"id":6,"icon":"n.png","url":"com.n","weight":3,"sound_start":"","sound_end":"",
       "duration_start":1,"duration_end":1,"wait":1},
      {"ads_type":1,"id":7,"icon":"o.png","url":"com.o","weight":3,"sound_start":"","sound_end":"",
       "duration_start":1,"duration_end":1}]})"));
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 1u);
  const velmora::ads& a = (*list)[0];
  EXPECT_EQ(a.id, 5);
  EXPECT_EQ(a.icon, "m.png");
  EXPECT_EQ(a.sound_start, "s.mp3");
  EXPECT_EQ(a.sound_end, "");
  EXPECT_EQ(a.duration_start, 4);
  EXPECT_EQ(a.duration_end, 2);
  EXPECT_EQ(a.wait, 60);
  EXPECT_EQ(a.weight, 3);
}

class CrossAdsListAnswer : public CrossAdsTest {};

TEST_F(CrossAdsListAnswer, TheDisplayFillsItsListsAndStartsItsRefresh) {
  // Only the address for market 0 is answered, which is the one the display asks for when its
  // Market is left as it is.
  net->Answer(ListUrl(), ScriptedAnswer::Ok(List({Item(1, 1, "i.png", "com.a", 1), Item(2, 2, "b.png", "com.b", 1)},
                                                  "https://g.test", 1)));
  AnswerPictures({"i.png", "b.png"});
  CrossAds* display = BuildOverlay([](CrossAds& c) { c.IconActive = c.BannerActive = true; });
  StepFrames(3);
  EXPECT_EQ(display->HostUrl, kHost);
  EXPECT_EQ(display->iconList.size(), 1u);
  EXPECT_EQ(display->bannerList.size(), 1u);
  EXPECT_EQ(display->webviewurl, "https://g.test");
  EXPECT_EQ(display->webview_orientation, 1);
  // The lists are already filled after three frames, but no picture has been reported yet: the
  // refresh has its own delay.
  EXPECT_EQ(Requests(std::string(kHost) + "/ads/showevent/"), 0);
  RunFor(0.25);
  EXPECT_EQ(Requests(std::string(kHost) + "/ads/showevent/"), 2);  // the first refresh, 0.2 s later
  RunFor(30.0);
  // One icon and one banner report at each refresh, so the second one, 30 s later, brings the
  // total from 2 to 4.
  EXPECT_EQ(Requests(std::string(kHost) + "/ads/showevent/"), 4);
  EXPECT_EQ(Requests(ListUrl()), 1);  // filled once per run
}

// The times add up across the runs: one request at the start, none by 29.5 s, the second by 30.5 s
// and the third at about 60 s, which succeeds.
TEST_F(CrossAdsListAnswer, AFailedListIsAskedForAgainEvery30Seconds) {
  net->Answer(ListUrl(), ScriptedAnswer::ConnectionError("Cannot connect to destination host"));
  CrossAds* display = BuildOverlay([](CrossAds& c) { c.IconActive = true; });
  StepFrames(3);
  EXPECT_EQ(Requests(ListUrl()), 1);
  RunFor(29.5);
  EXPECT_EQ(Requests(ListUrl()), 1);
  RunFor(1.0);
  EXPECT_EQ(Requests(ListUrl()), 2);
  // Replaces the error for the same address, so the next attempt gets a list.
  net->Answer(ListUrl(), ScriptedAnswer::Ok(List({Item(1, 1, "i.png", "com.a", 1)})));
  AnswerPictures({"i.png"});
  RunFor(31.0);
  EXPECT_EQ(Requests(ListUrl()), 3);
  EXPECT_EQ(display->iconList.size(), 1u);
  // Long enough for two more attempts at the 30 s pace; none may come once the list has been
  // filled.
  RunFor(61.0);
  EXPECT_EQ(Requests(ListUrl()), 3);
}

// Unlike a failed connection, this error ends the asking: the lists stay empty and the refresh
// starts as usual.
TEST_F(CrossAdsListAnswer, TheNoDataAnswerEndsLikeAnEmptyListAndTheRefreshStillRuns) {
  net->Answer(ListUrl(), ScriptedAnswer::ConnectionError("Received no data in response"));
  CrossAds* display = BuildOverlay([](CrossAds& c) { c.QuadActive = true; });
  StepFrames(3);
  RunFor(0.3);
  EXPECT_TRUE(display->QuadShow);  // the refresh ran and built the (empty) pager
  EXPECT_TRUE(display->iconList.empty());
  // Longer than the 30 s after which a failed list would be asked for again.
  RunFor(40.0);
  EXPECT_EQ(Requests(ListUrl()), 1);
}

}  // namespace
