// Which items a category lists and in which order.
#include <gtest/gtest.h>

#include "hub/CategoryListing.h"

namespace {

using velmora::AnimationData;

// Both lists are kept in a store of the item's own. The item takes hold of that store last,
// because Keep is still called through the pointer until it is moved away.
AnimationData Item(int id, std::vector<int32_t> cats, std::vector<int32_t> orders) {
  auto store = std::make_shared<velmora::RecordStore>();
  AnimationData a;
  a.id = id;
  a.categories_id = store->Keep(cats);
  a.orders_id = store->Keep(orders);
  a.keep.store = std::move(store);
  return a;
}

std::vector<int> Ids(const std::vector<AnimationData*>& items) {
  std::vector<int> ids;
  for (const AnimationData* a : items) ids.push_back(a->id);
  return ids;
}

// Orders pair with categories by position: item 1 has order 7 in category 3 and 2 in category 5.
TEST(CategoryListing, EachItemIsSortedByItsOrderInTheOpenedCategory) {
  std::vector<AnimationData> all = {Item(1, {3, 5}, {7, 2}), Item(2, {3, 5}, {1, 9}), Item(3, {5}, {4})};
  const auto in3 = velmora::CollectCategoryItems(all, 3);
  EXPECT_EQ(Ids(in3), (std::vector<int>{2, 1}));
  EXPECT_EQ(all[0].MyOrder, 7);
  EXPECT_EQ(all[0].MyCategory, 3);
  // The second call writes MyOrder and MyCategory on the same records again, so they describe the
  // category collected last.
  const auto in5 = velmora::CollectCategoryItems(all, 5);
  EXPECT_EQ(Ids(in5), (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(all[0].MyOrder, 2);
  EXPECT_EQ(all[0].MyCategory, 5);
}

// Item 2 names category 3 twice, with orders 9 and 1. The 9 counts, so it comes once, after the
// three fives.
TEST(CategoryListing, TiesKeepCatalogueOrderAndDuplicatesTakeTheFirstOccurrence) {
  std::vector<AnimationData> all = {Item(1, {3}, {5}), Item(2, {3, 3}, {9, 1}), Item(3, {3}, {5}),
                                    Item(4, {3}, {5}), Item(5, {4}, {0})};
  const auto items = velmora::CollectCategoryItems(all, 3);
  EXPECT_EQ(Ids(items), (std::vector<int>{1, 3, 4, 2}));
  EXPECT_EQ(all[1].MyOrder, 9);
}

// Category 8 is item 1's second category but it has one order, so MyOrder becomes 0.
TEST(CategoryListing, AnEmptyCategoryAndShortOrdersAreHandled) {
  std::vector<AnimationData> all = {Item(1, {3, 8}, {5}), Item(2, {3}, {-1})};
  EXPECT_TRUE(velmora::CollectCategoryItems(all, 99).empty());
  const auto items = velmora::CollectCategoryItems(all, 8);
  ASSERT_EQ(Ids(items), (std::vector<int>{1}));
  EXPECT_EQ(all[0].MyOrder, 0);
  // A negative order is valid and sorts first: -1 before 5.
  EXPECT_EQ(Ids(velmora::CollectCategoryItems(all, 3)), (std::vector<int>{2, 1}));
}

}  // namespace
