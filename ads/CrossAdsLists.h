#pragma once
// Reading the two promoted-apps lists into records. Items that lack a key or hold a value of the wrong kind
// are skipped with a log line; texts and item counts beyond the limits below are refused the same way.
#include <boost/json/fwd.hpp>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdsRecords.h"

namespace CrossAd {

// Far beyond any real list; they bound what a hostile answer can make us hold.
inline constexpr size_t kMaxListItems = 500;
inline constexpr size_t kMaxIconBytes = 256;
inline constexpr size_t kMaxUrlBytes = 2048;

enum class AdsType : int32_t { Icon = 1, Banner = 2, Video = 3 };

struct CrossPromotionList {
  std::string webviewurl;
  int32_t webview_orientation = 0;
  std::vector<ads> iconList;
  std::vector<ads> bannerList;
  std::vector<ads> videoList;
};

// The cross-promotion list: every item by its "ads_type" (other types skipped). Absent when the document is
// not an object with members (nothing to add).
std::optional<CrossPromotionList> ReadCrossPromotionList(const boost::json::value& document);

// A whole number as the lists carry them: through single precision, then truncated, within 32 bits.
std::optional<int32_t> ReadListNumber(const boost::json::value& value);

}  // namespace CrossAd

namespace velmora {

// The menu's ads list: the items of "ads_type" 1, with every key required. Absent when the document is not
// an object with members.
std::optional<std::vector<ads>> ReadMenuAdsList(const boost::json::value& document);

}  // namespace velmora
