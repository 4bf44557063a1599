// The category endpoint's answer, parsed as the backend client does and read as the menu reads it.
#include <boost/json/value.hpp>

#include "appstate/Unescape.h"
#include "fuzz/support/FuzzSupport.h"
#include "hub/CategoryListing.h"
#include "hub/GameDataReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  std::shared_ptr<const boost::json::value> json = velmora::ParseResponseText(fuzz::AsText(data, size));
  if (!json) return 0;
  if (std::optional<velmora::GameDataDocument> page = velmora::ReadCategoryPage(*json)) {
    (void)velmora::CampaignSuffix(page->campain, "1.0");
    (void)velmora::CollectCategoryItems(page->animations, page->selected_category);
  }
  return 0;
}
