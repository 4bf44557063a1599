// The weighted pick shared by every display: slices, exact picks for a draw, removal, and the long-run
// shares under a fixed seed.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "ads/AdsRecords.h"
#include "ads/WeightedPick.h"

namespace pick = advertising::pick;

namespace {

using pick::WeightedPool;
using Ad = CrossAd::ads;

// Ids are positions counted from 1, and a record with weight 0 still uses one up, so {2, 0, 3}
// gives ids 1, 2 and 3. A test can therefore tell which input entry was picked even after the pool
// has dropped some. The slice fields are left for the pool to fill.
std::vector<Ad> Records(const std::vector<int>& weights) {
  std::vector<Ad> out;
  for (size_t i = 0; i < weights.size(); ++i) {
    Ad a;
    a.id = static_cast<int32_t>(i + 1);
    a.weight = weights[i];
    out.push_back(a);
  }
  return out;
}

TEST(WeightedPick, SlicesCoverTheRecordsWithAPositiveWeightInListOrder) {
  // Slices are half-open, and each starts where the previous one ends. Weights 2, 3 and 5 give
  // [0,2), [2,5) and [5,10); the 0 and the -1 take no slice and do not lower the total of 10.
  WeightedPool<Ad> pool(Records({2, 0, 3, -1, 5}));
  ASSERT_EQ(pool.size(), 3u);
  EXPECT_EQ(pool.totalWeight(), 10);
  const auto& r = pool.records();
  EXPECT_EQ((std::vector<int>{r[0].id, r[0].start_weight, r[0].end_weight}), (std::vector<int>{1, 0, 2}));
  EXPECT_EQ((std::vector<int>{r[1].id, r[1].start_weight, r[1].end_weight}), (std::vector<int>{3, 2, 5}));
  EXPECT_EQ((std::vector<int>{r[2].id, r[2].start_weight, r[2].end_weight}), (std::vector<int>{5, 5, 10}));
}

TEST(WeightedPick, EachDrawPicksTheRecordWhoseSliceHoldsIt) {
  struct Case {
    int64_t r;
    int id;
  };
  // The draws sit on both edges of the slices: 1 is the last value of [0,2) and 2 the first of
  // [2,5). The pool is rebuilt for each case because PickAt removes what it picks, which would
  // shift the later slices.
  for (const Case c : {Case{0, 1}, Case{1, 1}, Case{2, 3}, Case{4, 3}, Case{5, 4}, Case{9, 4}}) {
    WeightedPool<Ad> pool(Records({2, 0, 3, 5}));
    std::optional<Ad> pick = pool.PickAt(c.r);
    ASSERT_TRUE(pick) << c.r;
    EXPECT_EQ(pick->id, c.id) << c.r;
  }
  WeightedPool<Ad> pool(Records({2, 0, 3, 5}));
  // Valid draws run from 0 to the total minus 1, so a draw equal to the total of 10 already picks
  // nothing.
  EXPECT_FALSE(pool.PickAt(10));
  EXPECT_FALSE(pool.PickAt(-1));
}

TEST(WeightedPick, APickedRecordLeavesAndTheSlicesAfterItMoveDown) {
  WeightedPool<Ad> pool(Records({2, 3, 5}));
  // Draw 3 falls in [2,5), the slice of id 2. Removing its weight of 3 lowers the total from 10 to
  // 7 and moves the last slice from [5,10) to [2,7).
  ASSERT_EQ(pool.PickAt(3)->id, 2);
  EXPECT_EQ(pool.totalWeight(), 7);
  EXPECT_EQ(pool.records()[1].start_weight, 2);
  EXPECT_EQ(pool.records()[1].end_weight, 7);
  // Draw 2 is now the first value of the slice that moved down. After this pick only [0,2) is
  // left.
  EXPECT_EQ(pool.PickAt(2)->id, 3);
  EXPECT_EQ(pool.PickAt(0)->id, 1);
  EXPECT_TRUE(pool.empty());
  engine::RandomSource random(7);
  // An empty pool answers with an empty optional, so callers must test the result before reading
  // it.
  EXPECT_FALSE(pool.PickAndRemove(random));
}

TEST(WeightedPick, NothingIsPickedWithoutAPositiveWeight) {
  engine::RandomSource random(1);
  EXPECT_FALSE(pick::PickOne(Records({0, 0, -4}), random));
  EXPECT_FALSE(pick::PickOne(std::vector<Ad>{}, random));
  EXPECT_TRUE(pick::PickSeveral(Records({0}), 5, random).empty());
}

TEST(WeightedPick, SeveralPicksNeverRepeatAndStopWhenThePoolRunsOut) {
  engine::RandomSource random(99);
  for (int round = 0; round < 200; ++round) {
    // Seven of the eight records have a positive weight, so five picks can always be filled and
    // the pool never runs dry in this loop.
    const auto picks = pick::PickSeveral(Records({1, 0, 7, 2, 9, 4, 1, 3}), 5, random);
    ASSERT_EQ(picks.size(), 5u);
    std::set<int> ids;
    for (const Ad& a : picks) {
      ids.insert(a.id);
      EXPECT_NE(a.id, 2) << "weight 0 picked";
    }
    EXPECT_EQ(ids.size(), 5u);
  }
  // Five are asked for but only two records can be picked, so the result is shorter than the
  // request.
  EXPECT_EQ(pick::PickSeveral(Records({1, 0, 1}), 5, random).size(), 2u);
}

// A fixed seed makes the counts exact run after run; the bounds are wide (over six standard deviations), so
// they hold for any sound draw, and a rule that ignores the weights lands far outside them.
TEST(WeightedPick, SharesFollowTheWeightsOverManyDraws) {
  engine::RandomSource random(2024);
  std::map<int, int> count;
  constexpr int kDraws = 8000;
  const auto list = Records({1, 3, 0});
  // The optional is read without a test because the weights sum to 4, so a pick always exists. The
  // expected shares are 3/4 of 8000, or 6000, for id 2 and 2000 for id 1.
  for (int i = 0; i < kDraws; ++i) ++count[pick::PickOne(list, random)->id];
  EXPECT_EQ(count[3], 0);
  EXPECT_NEAR(count[2], kDraws * 3 / 4, 250);  // sd about 39
  EXPECT_NEAR(count[1], kDraws / 4, 250);
  // Without repetition: the first of two picks is the heavier one three times in four.
  int heavyFirst = 0;
  for (int i = 0; i < kDraws; ++i) heavyFirst += pick::PickSeveral(list, 2, random)[0].id == 2 ? 1 : 0;
  EXPECT_NEAR(heavyFirst, kDraws * 3 / 4, 250);
}

TEST(WeightedPick, DrawsAreUniformBelowAnyBound) {
  engine::RandomSource random(5);
  std::map<uint64_t, int> count;
  for (int i = 0; i < 6000; ++i) {
    // A bound of 3 allows 0, 1 and 2, so 6000 draws should give each value about 2000 times.
    const uint64_t v = pick::DrawBelow(random, 3);
    ASSERT_LT(v, 3u);
    ++count[v];
  }
  for (uint64_t v = 0; v < 3; ++v) EXPECT_NEAR(count[v], 2000, 250);
  EXPECT_EQ(pick::DrawBelow(random, 1), 0u);
}

TEST(WeightedPick, LargeWeightsSumWithoutOverflow) {
  // 160 times 16777216 is 2684354560, more than a signed 32-bit integer holds, so the running sum
  // and the slice ends need 64 bits.
  WeightedPool<Ad> pool(Records(std::vector<int>(160, 16777216)));
  EXPECT_EQ(pool.totalWeight(), int64_t{160} * 16777216);
  // The highest valid draw must land in the last slice, which fails if any slice end has wrapped
  // on the way.
  EXPECT_EQ(pool.PickAt(pool.totalWeight() - 1)->id, 160);
  engine::RandomSource random(3);
  EXPECT_TRUE(pool.PickAndRemove(random));
}

}  // namespace
