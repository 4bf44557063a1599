#pragma once
// A catalogue category. Its strings view `keep`'s store: set them only to what RecordStore::Keep gave (or to
// literals), never to a std::string.
#include <cstdint>
#include <optional>
#include <string_view>

#include "appstate/RecordStore.h"

namespace velmora {

struct CategoryData {
  int32_t id = 0;
  // Shown as it is.
  std::optional<std::string_view> title;
  // File name on the backend's image store.
  std::optional<std::string_view> icon;
  RecordKeeper keep;

  friend bool operator==(const CategoryData&, const CategoryData&) = default;
};

}  // namespace velmora
