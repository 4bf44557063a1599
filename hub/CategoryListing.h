#pragma once
// Which catalogue items a category lists, in which order.
#include <cstdint>
#include <vector>

#include "appstate/AnimationData.h"

namespace velmora {

// The items that belong to category `id`, in catalogue order, then sorted by their order in that category;
// items with equal orders keep their catalogue order. For each taken item, MyCategory becomes `id` and
// MyOrder the order at the first position of categories_id that holds `id` (0 when orders_id is shorter).
std::vector<AnimationData*> CollectCategoryItems(std::vector<AnimationData>& animations, int32_t id);

}  // namespace velmora
