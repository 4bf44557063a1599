#pragma once
// boost::json::parse with two faults of its number reading mended, since RFC 8259 bounds no exponent and a
// valid number must never fail a document: a zero with an exponent past a double's range ("0e400") is zero,
// where Boost gives NaN, and an exponent too long for Boost's counter ("1e4211474836483", refused as
// "exponent overflow") gives the infinity or zero the number stands for.
#include <boost/json/parse_options.hpp>
#include <boost/json/storage_ptr.hpp>
#include <boost/json/value.hpp>
#include <boost/system/error_code.hpp>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine::json {

// The whole text as one value; on failure `ec` says why and `used` (when given) how many bytes were read
// before the fault.
boost::json::value ParseTree(std::string_view text, boost::system::error_code& ec, boost::json::storage_ptr sp,
                             const boost::json::parse_options& options, size_t* used = nullptr);

// The text with every exponent beyond 999999999 written as 999999999, padded with zeros to its own length so
// that every position in the text stays where it was; absent when it has none. Any such exponent gives the
// same value as 999999999 for every mantissa a text under a gigabyte can hold.
std::optional<std::string> BoundExponents(std::string_view text);

}  // namespace engine::json
