#pragma once
// Turning backslash-u escapes of response text into the characters themselves. Output is UTF-8: a high and a
// low surrogate escape in a row become one character; a lone surrogate half becomes U+FFFD.
#include <boost/json/fwd.hpp>
#include <memory>
#include <string>
#include <string_view>

namespace velmora {

// Every backslash, 'u' and four hexadecimal digits (either case), left to right without overlap, becomes its
// character, inside or outside JSON strings, also right after an escaped backslash.
std::string DecodeEncodedNonAsciiCharacters(std::string_view value);

// The same, except escapes of a quotation mark, a backslash or a character below 0x20, which stay escaped:
// their bare characters would break the JSON text that holds them. Right after a lone backslash (one the JSON
// reader takes as starting an escape) a quotation mark or backslash is written bare, as the plain form does,
// and a character that forms no JSON escape gets a second backslash. This is the form fed to the JSON reader.
std::string DecodeEncodedNonAsciiCharactersForJson(std::string_view value);

// The JSON-safe form, then the JSON reader; null when the text is not one complete JSON value.
std::shared_ptr<const boost::json::value> ParseResponseText(std::string_view text);

}  // namespace velmora
