#pragma once
// A catalogue category.
#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

struct CategoryData {
  int32_t id = 0;
  // Shown as it is.
  std::optional<std::string> title;
  // File name on the backend's image store.
  std::optional<std::string> icon;

  friend bool operator==(const CategoryData&, const CategoryData&) = default;
};

}  // namespace velmora
