/*
 * Plain aggregate that owns its categories and animations by value; selected_category starts at 0
 * even while the lists are empty.
 */
#pragma once
// The menu's catalogue holder.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "appstate/AnimationData.h"
#include "appstate/CategoryData.h"

namespace velmora {

struct JsonData {
  std::optional<std::string> campain;
  int32_t selected_category = 0;
  std::vector<CategoryData> categories;
  std::vector<AnimationData> Animations;
};

}  // namespace velmora
