#pragma once
// A catalogue category. Its strings view `keep`'s store: set them only to what RecordStore::Keep gave, views
// into the text the store holds, or literals.
#include <cstdint>
#include <optional>
#include <string_view>

#include "appstate/RecordStore.h"

namespace velmora {

struct CategoryData {
  int32_t id = 0;
  // Shown as it is.
  RecordText title;
  // File name on the backend's image store.
  RecordText icon;
  RecordKeeper keep;

  friend bool operator==(const CategoryData&, const CategoryData&) = default;
};

}  // namespace velmora
