/*
 * Turns two parsed JSON documents into vectors of records, keeping the good items when others are
 * faulty. Both readers take the same path: check the top object, find its item array, cap the
 * count, then read each element through an ItemReader whose flag decides at the end whether the
 * record is kept. The type is read before the other keys, so items of an unwanted type are passed
 * over without being checked further. Nothing is held between calls, and an absent result differs
 * from an empty list.
 */
#include "ads/CrossAdsLists.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <cmath>
#include <string_view>

#include "engine/core/Log.h"

namespace CrossAd {

// Accepts any JSON number but no number in quotes. Examples: 2.9 gives 2, -2.9 gives -2, and
// 16777217 gives 16777216 because single precision cannot hold it.
std::optional<int32_t> ReadListNumber(const boost::json::value& value) {
  double d;
  if (value.is_int64()) d = static_cast<double>(value.as_int64());
  else if (value.is_uint64()) d = static_cast<double>(value.as_uint64());
  else if (value.is_double()) d = value.as_double();
  else return std::nullopt;
  const double f = static_cast<double>(static_cast<float>(d));
  // Tested before the cast, since converting a value outside the range is undefined. 2147483647
  // rounds up to 2147483648 in single precision and is refused; the largest value that passes is
  // 2147483520, while -2147483648 is exact and passes.
  if (!std::isfinite(f) || f >= 2147483648.0 || f < -2147483648.0) return std::nullopt;
  return static_cast<int32_t>(std::trunc(f));
}

namespace detail {

// Reads the keys of one item. After a fault the reads go on and return 0 or an empty text, so the
// caller can fill a whole record and must test `ok` before keeping it. It refers to the item, so
// the document must outlive it.
struct ItemReader {
  const boost::json::object& item;
  size_t index;
  bool ok = true;

  void Fail(std::string_view key, std::string_view why) {
    // Only the first fault is logged, so a bad item costs one line however many keys are wrong.
    if (ok) engine::Debug::LogWarning("Promotion item " + std::to_string(index) + " skipped: \"" + std::string(key) +
                                      "\" " + std::string(why));
    ok = false;
  }
  int32_t Number(std::string_view key) {
    const boost::json::value* v = item.if_contains(key);
    if (!v) {
      Fail(key, "is missing");
      return 0;
    }
    std::optional<int32_t> n = ReadListNumber(*v);
    if (!n) Fail(key, "is not a whole number within range");
    return n.value_or(0);
  }
  std::string Text(std::string_view key, size_t maxBytes) {
    const boost::json::value* v = item.if_contains(key);
    if (!v) {
      Fail(key, "is missing");
      return {};
    }
    const boost::json::string* s = v->if_string();
    if (!s) {
      Fail(key, "is not a text");
      return {};
    }
    // Counted in bytes, not letters: a limit of 256 holds 128 letters of two bytes each. A text of
    // exactly the limit passes.
    if (s->size() > maxBytes) {
      Fail(key, "is longer than " + std::to_string(maxBytes) + " bytes");
      return {};
    }
    return std::string(s->data(), s->size());
  }
};

// The "items" array of a list with members; null (and a log line where it is a fault) otherwise.
const boost::json::array* Items(const boost::json::value& document, const char* list) {
  const boost::json::object* top = document.if_object();
  // Both readers have already turned such a document away, so for them null means that the array
  // is missing or of another kind.
  if (!top || top->empty()) return nullptr;
  const boost::json::value* items = top->if_contains("items");
  const boost::json::array* array = items ? items->if_array() : nullptr;
  if (!array) engine::Debug::LogWarning(std::string(list) + " has no \"items\" array");
  return array;
}

// Cuts the tail and keeps the document's order: of 501 items, those at 0 to 499 are read.
size_t CappedCount(const boost::json::array& items, const char* list) {
  if (items.size() <= kMaxListItems) return items.size();
  engine::Debug::LogWarning(std::string(list) + ": only the first " + std::to_string(kMaxListItems) + " of " +
                            std::to_string(items.size()) + " items are read");
  return kMaxListItems;
}

}  // namespace detail

std::optional<CrossPromotionList> ReadCrossPromotionList(const boost::json::value& document) {
  const boost::json::object* top = document.if_object();
  if (!top || top->empty()) return std::nullopt;
  CrossPromotionList list;
  // Optional, unlike the keys of an item: a faulty address is logged and left empty, and the items
  // are still read.
  if (const boost::json::value* url = top->if_contains("game_url")) {
    const boost::json::string* s = url->if_string();
    if (s && s->size() <= kMaxUrlBytes) list.webviewurl.assign(s->data(), s->size());
    else engine::Debug::LogWarning("Cross-promotion list: \"game_url\" is not a text of at most 2048 bytes");
  }
  if (const boost::json::value* o = top->if_contains("webview_orientation"))
    list.webview_orientation = ReadListNumber(*o).value_or(0);

  const boost::json::array* items = detail::Items(document, "Cross-promotion list");
  // The list is returned without items rather than as absent, so the page address and orientation
  // read above still reach the display.
  if (!items) return list;
  const size_t count = detail::CappedCount(*items, "Cross-promotion list");
  for (size_t i = 0; i < count; ++i) {
    const boost::json::object* element = (*items)[i].if_object();
    if (!element) {
      engine::Debug::LogWarning("Promotion item " + std::to_string(i) + " skipped: not an object");
      continue;
    }
    detail::ItemReader r{*element, i};
    const int32_t type = r.Number("ads_type");
    if (!r.ok) continue;
    std::vector<ads>* target = type == static_cast<int32_t>(AdsType::Icon)     ? &list.iconList
                               : type == static_cast<int32_t>(AdsType::Banner) ? &list.bannerList
                               : type == static_cast<int32_t>(AdsType::Video)  ? &list.videoList
                                                                               : nullptr;
    // An unknown type is dropped without a log line, whereas a missing one has already been logged
    // by Number.
    if (!target) continue;
    ads record;
    record.id = r.Number("id");
    record.icon = r.Text("icon", kMaxIconBytes);
    record.url = r.Text("url", kMaxUrlBytes);
    record.weight = r.Number("weight");
    if (r.ok) target->push_back(std::move(record));
  }
  return list;
}

}  // namespace CrossAd

namespace velmora {

std::optional<std::vector<ads>> ReadMenuAdsList(const boost::json::value& document) {
  const boost::json::object* top = document.if_object();
  if (!top || top->empty()) return std::nullopt;
  std::vector<ads> out;
  const boost::json::array* items = CrossAd::detail::Items(document, "Menu ads list");
  if (!items) return out;
  const size_t count = CrossAd::detail::CappedCount(*items, "Menu ads list");
  for (size_t i = 0; i < count; ++i) {
    const boost::json::object* element = (*items)[i].if_object();
    if (!element) {
      engine::Debug::LogWarning("Promotion item " + std::to_string(i) + " skipped: not an object");
      continue;
    }
    CrossAd::detail::ItemReader r{*element, i};
    const int32_t type = r.Number("ads_type");
    // A missing type reads as 0 with `ok` false, so either test drops it.
    if (!r.ok || type != 1) continue;
    ads record;
    record.id = r.Number("id");
    record.icon = r.Text("icon", CrossAd::kMaxIconBytes);
    record.sound_start = r.Text("sound_start", CrossAd::kMaxIconBytes);
    record.sound_end = r.Text("sound_end", CrossAd::kMaxIconBytes);
    // Any value within 32 bits passes here, negative ones included; these reads set no lower
    // limit.
    record.duration_start = r.Number("duration_start");
    record.duration_end = r.Number("duration_end");
    record.wait = r.Number("wait");
    record.url = r.Text("url", CrossAd::kMaxUrlBytes);
    record.weight = r.Number("weight");
    // No key has a fallback: an item that lacks only "wait" is dropped whole.
    if (r.ok) out.push_back(std::move(record));
  }
  return out;
}

}  // namespace velmora
