#pragma once
// A category entry of the category page: its title and icon; pressing it opens the category's item list.
#include "appstate/CategoryData.h"
#include "hub/IconEntry.h"

namespace velmora {

class CategoryItem : public IconEntry {
 public:
  CategoryItem() : IconEntry(IconFormat::Png) {}

  void init(CategoryData category);
  // Plays the click sound and opens the category.
  void OnClick() override;
};

}  // namespace velmora
