#pragma once
// Remembers the last story page the child reached, so the start menu can offer to go on from there. Placed
// on every story page; the page is saved when it starts (on disk by the end of that frame).
#include <cstdint>
#include <optional>

#include "engine/object/Component.h"

class StoryBookmark : public engine::Component {
 public:
  static constexpr const char* kPrefsKey = "LastStoryPage";
  // Build indexes of the first and the last story page.
  static constexpr std::int32_t kFirstPage = 2;
  static constexpr std::int32_t kLastPage = 16;

  // The saved page's build index, when it is a story page.
  static std::optional<std::int32_t> SavedPage();

 protected:
  void Start() override;
};
