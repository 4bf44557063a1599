#pragma once
// The address a promotion opens. A full web address is opened as it is; anything else is a store package id
// and goes after the deep-link prefix of the place it was pressed in. What comes from the server is checked
// first: a web address must start with http:// or https://, a package id may hold only letters, digits,
// '.' and '_', so server data can never turn a link into another scheme or another query.
#include <optional>
#include <string>
#include <string_view>

#include "ads/Market.h"

namespace CrossAd {

enum class LinkPlace {
  Icon,        // the cross-promotion icon, vertical and horizontal lists, and the quad pager
  Banner,      // the cross-promotion banner
  MenuBanner,  // the menu's ad banner
};

inline constexpr std::string_view kMyketPrefix = "myket://details?id=";
inline constexpr std::string_view kBazaarPrefix = "bazaar://details?id=";
inline constexpr std::string_view kMarketPrefix = "market://details?id=";

bool IsPackageId(std::string_view text);

// The address to open, or none (with a log line) when the url is refused, or is a web address in a
// web-player build.
std::optional<std::string> StoreLinkFor(std::string_view url, LinkPlace place, Market market, bool webPlayer);

// Opens the promotion's address through the platform's system service (never a shell).
void OpenPromotion(std::string_view url, LinkPlace place, Market market);

}  // namespace CrossAd
