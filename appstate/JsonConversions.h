#pragma once
// How one field is taken from a JSON value when the backend's answers become records. Conversions that
// can fail return std::nullopt; the mapping that asked then fails as a whole.
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::conv {

// The content of a JSON string; any other kind gives no text.
std::optional<std::string> Text(const boost::json::value& v);
// A JSON number truncated toward zero. Numbers beyond int32 saturate at its bounds, NaN gives 0 and any
// other kind gives 0, so no input reaches an undefined conversion.
int32_t Trunc(const boost::json::value& v);
// A JSON integer within int32 (written without a fraction part; 7.0 is a fraction). A quoted number, a
// fraction, a word or anything out of range gives std::nullopt.
std::optional<int32_t> Parse(const boost::json::value& v);
// The JSON boolean; any other kind gives false.
bool Flag(const boost::json::value& v);
// A JSON boolean; anything else (the quoted word "true" included) gives std::nullopt.
std::optional<bool> ParseBool(const boost::json::value& v);
// The strings of a JSON array in order; an element of another kind gives an empty text in its place, and a
// value that is not an array gives an empty list.
std::vector<std::string> TextList(const boost::json::value& v);

// A decimal integer within int32 written as text: optional surrounding white space and sign, nothing else.
std::optional<int32_t> ParseIntText(std::string_view text);
// The value's JSON text with every double-quote removed, read by ParseIntText: 5 and "5" both give 5.
std::optional<int32_t> ParseUnquoted(const boost::json::value& v);

// The value under `key`, or nullptr when the object lacks it (or `v` is not an object).
const boost::json::value* Find(const boost::json::value& v, std::string_view key);

}  // namespace velmora::conv
