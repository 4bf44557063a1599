// The menu's ads list, parsed as the cross-promotion client parses the answer and read as the menu banner
// reads it; then the banner's weighted pick.
#include <boost/json/value.hpp>

#include "ads/CrossAdsLists.h"
#include "ads/WeightedPick.h"
#include "appstate/Unescape.h"
#include "engine/core/RandomSource.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  std::shared_ptr<const boost::json::value> json = velmora::ParseResponseText(fuzz::AsText(data, size));
  if (!json) return 0;
  if (std::optional<std::vector<velmora::ads>> list = velmora::ReadMenuAdsList(*json)) {
    engine::RandomSource random(7);
    if (std::optional<velmora::ads> pick = advertising::pick::PickOne(*list, random))
      if (pick->weight <= 0) std::abort();
  }
  return 0;
}
