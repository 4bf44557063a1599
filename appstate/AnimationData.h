#pragma once
// A catalogue item (a cartoon or other web content) and its chapters. Their strings and lists view `keep`'s
// store: set them only to what RecordStore::Keep gave, views into the text the store holds, or literals.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "appstate/RecordStore.h"

namespace velmora {

struct AnimationChapterData {
  int32_t id = 0;
  // The parent item; the game-data reader leaves it 0.
  int32_t animation_id = 0;
  RecordText title;
  RecordText icon;
  RecordText url;
  // Shown after the title.
  RecordText number;
  RecordKeeper keep;

  friend bool operator==(const AnimationChapterData&, const AnimationChapterData&) = default;
};

struct AnimationData {
  int32_t id = 0;
  // Names the item's list entry.
  int32_t animation_id = 0;
  RecordText title;
  RecordText icon;
  // Opened when the item has no chapters.
  RecordText url;
  bool HaveChapter = false;
  RecordText number;
  // Position in each category, parallel to categories_id.
  IntList orders_id;
  IntList categories_id;
  IntList category;
  // Position in, and id of, the category being shown; set when a category is opened.
  int32_t MyOrder = 0;
  int32_t MyCategory = 0;
  std::vector<AnimationChapterData> AnimatioChapternData;
  RecordKeeper keep;

  friend bool operator==(const AnimationData&, const AnimationData&) = default;
};

}  // namespace velmora
