/*
 * Keeps the build index of the latest story page in the prefs; writing and reading both accept
 * only 2 to 16.
 */
#include "story/StoryBookmark.h"

#include "engine/prefs/PrefsStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/scenefile/Registry.h"
#include "story/Registrations.h"

std::optional<std::int32_t> StoryBookmark::SavedPage() {
  const int page = engine::Prefs::GetInt(kPrefsKey, 0);
  // The default 0 lies below the first page, so a missing key also gives no page.
  if (page < kFirstPage || page > kLastPage) return std::nullopt;
  return page;
}

void StoryBookmark::Start() {
  const int index = engine::SceneManager::GetActiveScene().buildIndex;
  if (index < kFirstPage || index > kLastPage) return;
  engine::Prefs::SetInt(kPrefsKey, index);  // the engine saves what changed at the end of the frame
}

void RegisterStoryBookmark(engine::scenefile::Registry& r) { r.Register<StoryBookmark>("StoryBookmark"); }
