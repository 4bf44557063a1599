/*
 * Picks and orders a category's items, writing the sort key into the records themselves.
 */
#include "hub/CategoryListing.h"

#include <algorithm>

namespace velmora {

// The result points into animations, so it is valid only until that vector reallocates or goes
// away.
std::vector<AnimationData*> CollectCategoryItems(std::vector<AnimationData>& animations, int32_t id) {
  std::vector<AnimationData*> taken;
  for (AnimationData& item : animations) {
    const auto& cats = item.categories_id;
    const auto at = std::find(cats.begin(), cats.end(), id);
    if (at == cats.end()) continue;
    const auto position = static_cast<size_t>(at - cats.begin());
    item.MyCategory = id;
    // With categories_id {4, 7} and orders_id {2}, id 7 is at position 1, past the orders, and
    // gets 0.
    item.MyOrder = position < item.orders_id.size() ? item.orders_id[position] : 0;
    taken.push_back(&item);
  }
  // Sorting pointers, not records: a record is far larger than its key.
  std::stable_sort(taken.begin(), taken.end(),
                   [](const AnimationData* a, const AnimationData* b) { return a->MyOrder < b->MyOrder; });
  return taken;
}

}  // namespace velmora
