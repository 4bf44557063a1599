/*
 * Turns single boost::json values into plain C++ fields without throwing on a wrong kind: each
 * converter tests the kind first and answers a mismatch with a default or std::nullopt. The
 * lenient ones (Trunc, Flag, TextList) always give a value, while Parse, ParseBool and the text
 * readers let the caller tell failure from zero or false. ParseUnquoted accepts numbers and quoted
 * numbers alike by passing text to ParseIntText. The functions share no state.
 */
#include "appstate/JsonConversions.h"

#include <boost/json/string.hpp>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/json/Json.h"

namespace velmora::conv {
namespace {

constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax = std::numeric_limits<int32_t>::max();

// The bounds are held as int64_t so the comparison happens before narrowing; after the clamp the
// cast cannot change the value. 3000000000 gives 2147483647.
int32_t Saturate(int64_t n) { return static_cast<int32_t>(n < kMin ? kMin : (n > kMax ? kMax : n)); }

}  // namespace

std::optional<std::string> Text(const boost::json::value& v) {
  if (const auto* s = v.if_string()) return std::string(s->data(), s->size());
  return std::nullopt;
}

int32_t Trunc(const boost::json::value& v) {
  switch (v.kind()) {
    case boost::json::kind::int64: return Saturate(v.get_int64());
    case boost::json::kind::uint64: return v.get_uint64() > static_cast<uint64_t>(kMax) ? static_cast<int32_t>(kMax)
                                                                                       : static_cast<int32_t>(v.get_uint64());
    case boost::json::kind::double_: {
      const double d = v.get_double();
      if (std::isnan(d)) return 0;
      // Compare before converting: a double outside int32 must never reach the cast.
      if (d <= static_cast<double>(kMin)) return static_cast<int32_t>(kMin);
      if (d >= static_cast<double>(kMax)) return static_cast<int32_t>(kMax);
      // Both int32 bounds are exact as doubles, so what remains lies strictly between them and the
      // cast only drops the fraction: -2.9 gives -2.
      return static_cast<int32_t>(d);
    }
    default: return 0;
  }
}

std::optional<int32_t> Parse(const boost::json::value& v) {
  switch (v.kind()) {
    case boost::json::kind::int64: {
      const int64_t n = v.get_int64();
      if (n < kMin || n > kMax) return std::nullopt;
      return static_cast<int32_t>(n);
    }
    case boost::json::kind::uint64: {
      if (v.get_uint64() > static_cast<uint64_t>(kMax)) return std::nullopt;
      return static_cast<int32_t>(v.get_uint64());
    }
    // A fraction, even an integral one such as 7.0, is not a JSON integer.
    default: return std::nullopt;
  }
}

bool Flag(const boost::json::value& v) { return v.is_bool() && v.get_bool(); }

std::optional<bool> ParseBool(const boost::json::value& v) {
  // Only a JSON boolean prints as bare true or false; a string prints with its quotes and never reads back.
  if (v.is_bool()) return v.get_bool();
  return std::nullopt;
}

std::vector<std::string> TextList(const boost::json::value& v) {
  std::vector<std::string> out;
  const auto* array = v.if_array();
  if (!array) return out;
  out.reserve(array->size());
  // A placeholder is pushed instead of skipping the element, so indexes in the result match those
  // of the JSON array.
  for (const auto& item : *array) out.push_back(Text(item).value_or(std::string()));
  return out;
}

std::optional<int32_t> ParseIntText(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  // std::from_chars takes a minus sign but no plus, so the plus is dropped here. Requiring a digit
  // after it keeps "+-5" from being read as -5.
  if (s.size() > 1 && s.front() == '+' && s[1] >= '0' && s[1] <= '9') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // Overflow sets ec, and stopping early leaves end short of the text, so "12a" fails instead of
  // giving 12.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

std::optional<int32_t> ParseUnquoted(const boost::json::value& v) {
  if (const auto* n = v.if_int64()) {
    if (*n < kMin || *n > kMax) return std::nullopt;
    return static_cast<int32_t>(*n);
  }
  std::string text;
  if (const auto* s = v.if_string()) {
    // A plain string prints as itself in quotes; only escapes change its text.
    const std::string_view raw(s->data(), s->size());
    bool plain = true;
    for (char c : raw) plain = plain && c != '\\' && c != '"' && static_cast<unsigned char>(c) >= 0x20;
    if (plain) return ParseIntText(raw);
  }
  // Strings holding escapes, and kinds other than int64, take this slower path. A string whose
  // content is "5" with its own quotes serializes with backslashes, which survive the erase and
  // make the parse fail.
  text = engine::json::Serialize(v);
  std::erase(text, '"');
  return ParseIntText(text);
}

// The pointer refers into v, so it must not be used after v is destroyed or changed.
const boost::json::value* Find(const boost::json::value& v, std::string_view key) {
  const auto* object = v.if_object();
  return object ? object->if_contains(key) : nullptr;
}

}  // namespace velmora::conv
