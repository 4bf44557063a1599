#pragma once
// The own promotion lists on the own-ads host: a JSON array of {"url": package id or address, "icon":
// picture address or a file name next to the list}, and what pressing a promoted picture opens.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <boost/json/array.hpp>

namespace advertising {

inline constexpr size_t kMaxOwnPromotionListBytes = 256 * 1024;
inline constexpr size_t kMaxOwnPromotionPictureBytes = 8 * 1024 * 1024;
inline constexpr size_t kMaxOwnPromotionTextBytes = 2048;  // of one url or icon

struct OwnPromotion {
  std::string url;
  std::string icon;
};

// The list's entries; absent when the body is not a JSON array.
std::optional<boost::json::array> ParseOwnPromotionList(std::string_view body);
// An entry's url and icon: texts as they stand, numbers and true/false as their JSON text, in each case
// without double quotes. Absent when the entry is no object, either value is missing, empty, of another
// kind or longer than kMaxOwnPromotionTextBytes.
std::optional<OwnPromotion> ReadOwnPromotionEntry(const boost::json::value& entry);

// An icon containing "http" is an address of its own; any other is a file name in the list's folder (the
// list address up to and including its last "/").
std::string OwnPromotionIconAddress(std::string_view listAddress, std::string_view icon);

// What a press opens: an http or https address as it is; a package id as a store link, "myket://details?id="
// with useMyket, else "bazaar://details?id=". Absent for anything else: a url that mentions "http" without
// being such an address, or a package id with characters a package id cannot hold.
std::optional<std::string> OwnPromotionLink(std::string_view url, bool useMyket);

}  // namespace advertising
