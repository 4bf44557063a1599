/*
 * Turns an own-ads list body into checked url and icon texts, and those into a picture address and
 * a link to open. ParseOwnPromotionList gives the raw array and ReadOwnPromotionEntry takes one
 * element at a time, so a bad entry need not cost the others; the two address functions then work
 * on its texts. Nothing is kept between calls, and a refusal is an absent value.
 */
#include "ads/OwnPromotion.h"

#include <algorithm>

#include <boost/json/value.hpp>

#include "engine/json/Json.h"

namespace advertising {
namespace {

constexpr size_t kMaxPackageIdBytes = 255;

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Letters, digits and underscores in dot-separated parts, as store package ids are.
bool IsPackageId(std::string_view id) {
  if (id.empty() || id.size() > kMaxPackageIdBytes || id.front() == '.' || id.back() == '.') return false;
  char previous = 0;
  for (char c : id) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
    // Comparing with the previous character refuses an empty part, as in "a..b"; the ends were
    // checked above.
    if (!ok || (c == '.' && previous == '.')) return false;
    previous = c;
  }
  return true;
}

std::optional<std::string> Text(const boost::json::object& entry, std::string_view key) {
  const boost::json::value* v = entry.if_contains(boost::json::string_view(key.data(), key.size()));
  if (!v) return std::nullopt;
  std::string text;
  if (v->is_string()) text.assign(v->get_string().data(), v->get_string().size());
  else if (v->is_number() || v->is_bool()) text = engine::json::Serialize(*v);
  else return std::nullopt;
  // Quotes go before the size checks, so a text of nothing but quotes counts as missing.
  std::erase(text, '"');
  if (text.empty() || text.size() > kMaxOwnPromotionTextBytes) return std::nullopt;
  return text;
}

}  // namespace

std::optional<boost::json::array> ParseOwnPromotionList(std::string_view body) {
  if (body.size() > kMaxOwnPromotionListBytes) return std::nullopt;
  std::optional<boost::json::value> parsed = engine::json::Parse(body);
  if (!parsed || !parsed->is_array()) return std::nullopt;
  return std::move(parsed->get_array());
}

std::optional<OwnPromotion> ReadOwnPromotionEntry(const boost::json::value& entry) {
  if (!entry.is_object()) return std::nullopt;
  std::optional<std::string> url = Text(entry.get_object(), "url");
  std::optional<std::string> icon = Text(entry.get_object(), "icon");
  if (!url || !icon) return std::nullopt;
  return OwnPromotion{std::move(*url), std::move(*icon)};
}

std::string OwnPromotionIconAddress(std::string_view listAddress, std::string_view icon) {
  if (icon.find("http") != std::string_view::npos) return std::string(icon);
  const size_t slash = listAddress.rfind('/');
  // For the list "ads/list.json" and the icon "b.png" this gives "ads/b.png"; without a slash the
  // icon stands alone.
  const std::string_view folder = slash == std::string_view::npos ? std::string_view{} : listAddress.substr(0, slash + 1);
  return std::string(folder) + std::string(icon);
}

std::optional<std::string> OwnPromotionLink(std::string_view url, bool useMyket) {
  if (url.find("http") != std::string_view::npos) {
    const std::string lower = Lower(url.substr(0, 8));
    if (!StartsWith(lower, "http://") && !StartsWith(lower, "https://")) return std::nullopt;
    // The length 5 is needed to keep the final NUL in the set, since a view made from the bare
    // literal would stop before it.
    if (url.find_first_of(std::string_view(" \t\r\n\0", 5)) != std::string_view::npos) return std::nullopt;
    return std::string(url);
  }
  if (!IsPackageId(url)) return std::nullopt;
  return std::string(useMyket ? "myket://details?id=" : "bazaar://details?id=") + std::string(url);
}

}  // namespace advertising
