#pragma once
// The two things every JSON user here needs on top of Boost.JSON: parsing that gives "absent" for invalid
// text instead of an exception, and number text in plain decimal form ("2.5", not "2.5E0").
#include <boost/json/value.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::json {

// Absent when the text is not one complete JSON value. Invalid UTF-8 inside strings is kept as it is.
std::optional<boost::json::value> Parse(std::string_view text);

// The same, saying why and where (1-based line and column) the text is not JSON; nesting deeper than
// maxDepth arrays and objects counts as invalid.
struct ParseFailure {
  std::string reason;
  size_t line = 0;
  size_t column = 0;
};
std::optional<boost::json::value> Parse(std::string_view text, ParseFailure& failure, size_t maxDepth = 32);

// Shortest text that reads back as the same number; integers without a fraction part.
std::string NumberText(double value);
std::string NumberText(float value);
std::string NumberText(int64_t value);
inline std::string NumberText(int value) { return NumberText(static_cast<int64_t>(value)); }

// Compact JSON text; numbers use NumberText.
std::string Serialize(const boost::json::value& value);

}  // namespace engine::json
