// The own-ads lists (the own full-screen, banner and icon promotions), read as the ad mediator reads them:
// the list, each entry, its picture address, the picture's cache file and what a press opens. A cache file
// always lies directly in the data folder, and a press opens only a web address or a store link.
#include <boost/json/array.hpp>
#include <cctype>
#include <cstdlib>
#include <string>

#include "ads/OwnImageCache.h"
#include "ads/OwnPromotion.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

// Schemes are compared without regard to case, as they are read.
bool StartsWith(const std::string& s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::string_view body = fuzz::AsText(data, size);
  if (body.size() > advertising::kMaxOwnPromotionListBytes) return 0;  // the download refuses a longer list
  const std::optional<boost::json::array> entries = advertising::ParseOwnPromotionList(body);
  if (!entries) return 0;
  const std::filesystem::path dataFolder = "/data/folder";
  const std::string listUrl = "http://ads.test/own/list/full.json";
  for (size_t i = 0; i < entries->size() && i < 64; ++i) {
    const std::optional<advertising::OwnPromotion> entry = advertising::ReadOwnPromotionEntry((*entries)[i]);
    if (!entry) continue;
    const std::string address = advertising::OwnPromotionIconAddress(listUrl, entry->icon);
    if (std::optional<std::filesystem::path> cache = advertising::OwnImageCachePath(dataFolder, "fullImage", address))
      if (cache->parent_path() != dataFolder) std::abort();
    for (bool useMyket : {false, true}) {
      if (std::optional<std::string> link = advertising::OwnPromotionLink(entry->url, useMyket))
        if (!StartsWith(*link, "http://") && !StartsWith(*link, "https://") && !StartsWith(*link, "myket://") &&
            !StartsWith(*link, "bazaar://"))
          std::abort();
    }
  }
  return 0;
}
