// The game-data document, both ways the menu reads it: a download (the answer parsed as the backend client
// does, read into records, printed for the cache) and the cache's text read back. The records then go
// through the catalogue mappings the menu lists categories with.
#include <boost/json/value.hpp>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>

#include "appstate/Unescape.h"
#include "engine/json/Json.h"
#include "fuzz/support/FuzzSupport.h"
#include "hub/CategoryListing.h"
#include "hub/GameDataReader.h"

namespace {

void List(velmora::GameDataDocument& document) {
  std::set<int32_t> ids{0, document.selected_category};
  for (const velmora::CategoryData& c : document.categories) ids.insert(c.id);
  for (const velmora::AnimationData& a : document.animations)
    for (int32_t id : a.categories_id) ids.insert(id);
  int lists = 0;
  for (int32_t id : ids) {
    if (++lists > 64) break;
    for (velmora::AnimationData* item : velmora::CollectCategoryItems(document.animations, id))
      if (item->MyCategory != id) std::abort();  // a listed item names the category that listed it
  }
  (void)velmora::CampaignSuffix(document.campain, "1.0");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::string_view text = fuzz::AsText(data, size);

  if (std::optional<velmora::GameDataDocument> cached = velmora::ReadGameDataText(text)) List(*cached);

  if (std::shared_ptr<const boost::json::value> json = velmora::ParseResponseText(text)) {
    const std::string printed = engine::json::Serialize(*json, engine::json::Numbers::KeepFractions);  // as the menu
    std::optional<velmora::GameDataDocument> downloaded = velmora::ReadGameDataDocument(*json);
    // The printed copy is what the next start reads from the cache: it must give the same records (texts
    // may differ where the answer held invalid UTF-8, which printing replaces).
    std::optional<velmora::GameDataDocument> again = velmora::ReadGameDataText(printed);
    if (downloaded.has_value() != again.has_value()) std::abort();
    if (downloaded) {
      if (downloaded->animations.size() != again->animations.size() ||
          downloaded->categories.size() != again->categories.size() ||
          downloaded->selected_category != again->selected_category)
        std::abort();
      List(*downloaded);
    }
  }
  return 0;
}
