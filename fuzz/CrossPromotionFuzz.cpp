// The cross-promotion list, parsed as the cross-promotion client parses the answer and read as the display
// reads it; then the weighted picks the display makes from each of its lists.
#include <boost/json/value.hpp>

#include "ads/CrossAdsLists.h"
#include "ads/WeightedPick.h"
#include "appstate/Unescape.h"
#include "engine/core/RandomSource.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

template <class Record>
void Pick(const std::vector<Record>& list) {
  engine::RandomSource random(7);
  const std::vector<Record> picked = advertising::pick::PickSeveral(list, 4, random);
  if (picked.size() > list.size()) std::abort();
  for (const Record& r : picked)
    if (r.weight <= 0) std::abort();  // a record without weight is never picked
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  std::shared_ptr<const boost::json::value> json = velmora::ParseResponseText(fuzz::AsText(data, size));
  if (!json) return 0;
  if (std::optional<CrossAd::CrossPromotionList> list = CrossAd::ReadCrossPromotionList(*json)) {
    Pick(list->iconList);
    Pick(list->bannerList);
    Pick(list->videoList);
  }
  return 0;
}
