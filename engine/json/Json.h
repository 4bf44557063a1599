#pragma once
// The two things every JSON user here needs on top of Boost.JSON: parsing that gives "absent" for invalid
// text instead of an exception, and number text in plain decimal form ("2.5", not "2.5E0").
#include <boost/json/value.hpp>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::json {

// Deepest nesting of arrays and objects Parse takes. Far beyond any document of this app, and refused after
// reading at most this many bytes of a hostile "[[[[...", so deep input costs neither time nor stack.
inline constexpr std::size_t kMaxDepth = 256;

// Absent when the text is not one complete JSON value or nests deeper than kMaxDepth. Invalid UTF-8 inside
// strings is kept as it is (Serialize mends it on the way out). Every valid number reads, whatever its
// exponent (TreeParser.h).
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

// How Serialize writes a fraction whose value is whole (7.0).
enum class Numbers {
  Shortest,       // "7": reads back as an integer
  KeepFractions,  // "7.0": reads back as a fraction, for a copy that must be read exactly as the original;
                  // an infinity (from "1e400") is written "1e999999", which reads back as one
};

// Compact JSON text; numbers use NumberText. The text is always valid UTF-8: in strings and keys, each
// ill-formed UTF-8 sequence (its maximal subpart, as Unicode recommends) is written as U+FFFD.
std::string Serialize(const boost::json::value& value, Numbers numbers = Numbers::Shortest);

}  // namespace engine::json
