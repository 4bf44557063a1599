/*
 * Turns a promotion's url text into the address to open and passes it to the system service.
 * StoreLinkFor tries a web address, then a ready store link, then a package id, and text that
 * fails the check of its branch is refused with a log line. OpenPromotion opens only what comes
 * back, so a refusal opens nothing.
 */
#include "ads/CrossAdsStoreLinks.h"

#include "engine/core/Log.h"
#include "platform/Services.h"

namespace CrossAd {
namespace {

constexpr size_t kMaxPackageIdBytes = 255;
constexpr size_t kMaxAddressBytes = 2048;

// Only `text` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

bool Printable(std::string_view text) {
  for (char c : text) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and fail the test
    // below; as unsigned they pass.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  return true;
}

// Cuts the text to 200 bytes and replaces control characters, so refused text stays on one short
// log line.
std::string ForLog(std::string_view text) {
  std::string out(text.substr(0, 200));
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

std::optional<std::string> Refuse(std::string_view url, std::string_view why) {
  engine::Debug::LogWarning("Promotion address not opened (" + std::string(why) + "): " + ForLog(url));
  return std::nullopt;
}

}  // namespace

bool IsPackageId(std::string_view text) {
  if (text.empty() || text.size() > kMaxPackageIdBytes) return false;
  for (char c : text) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::optional<std::string> StoreLinkFor(std::string_view url, LinkPlace place, Market market, bool webPlayer) {
  if (url.size() > kMaxAddressBytes) return Refuse(url, "too long");
  if (url.find("http") != std::string_view::npos) {
    if (webPlayer) return Refuse(url, "web address in a web-player build");
    if (!(StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://")) || !Printable(url))
      return Refuse(url, "not a web address");
    return std::string(url);
  }
  if (place == LinkPlace::MenuBanner && url.find("bazaar:") != std::string_view::npos) {
    // A ready store link: only the store's own deep link, whole and unbroken.
    if (!StartsWithNoCase(url, "bazaar://") || !Printable(url)) return Refuse(url, "not a store link");
    return std::string(url);
  }
  if (!IsPackageId(url)) return Refuse(url, "not a package id");
  std::string_view prefix = kBazaarPrefix;
  switch (place) {
    case LinkPlace::Icon:
      if (market == Market::Myket) prefix = kMyketPrefix;
      break;
    case LinkPlace::Banner:
      prefix = market == Market::Myket ? kMyketPrefix : market == Market::Bazaar ? kBazaarPrefix : kMarketPrefix;
      break;
    case LinkPlace::MenuBanner: break;
  }
  return std::string(prefix) + std::string(url);
}

void OpenPromotion(std::string_view url, LinkPlace place, Market market) {
  platform::SystemService& system = platform::Services::system();
  if (std::optional<std::string> address = StoreLinkFor(url, place, market, system.IsWebPlayer()))
    system.OpenURL(*address);
}

}  // namespace CrossAd
