#include "appstate/Unescape.h"

#include <boost/json/value.hpp>
#include <cstdint>
#include <cstring>

#include "engine/json/EscapeDecoding.h"
#include "engine/json/Json.h"

namespace velmora {
namespace {

using engine::json::kHex;
using engine::json::PutUtf8;

constexpr uint32_t kReplacement = 0xFFFD;

// s[at] is a backslash: true, with the code, when "u" and four hexadecimal digits follow it.
inline bool ReadEscape(std::string_view s, size_t at, uint32_t& code) {
  if (s.size() - at < 6 || s[at + 1] != 'u') return false;
  const auto* p = reinterpret_cast<const unsigned char*>(s.data() + at + 2);
  const int a = kHex.v[p[0]], b = kHex.v[p[1]], c = kHex.v[p[2]], d = kHex.v[p[3]];
  if ((a | b | c | d) < 0) return false;
  code = static_cast<uint32_t>((a << 12) | (b << 8) | (c << 4) | d);
  return true;
}

// The letters after a backslash that JSON reads as an escape (besides the quotation mark and backslash).
inline bool IsJsonEscapeLetter(uint32_t c) {
  return c == '/' || c == 'b' || c == 'f' || c == 'n' || c == 'r' || c == 't' || c == 'u';
}

inline bool IsHigh(uint32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool IsLow(uint32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Four hexadecimal digits start at s[at] and make a character a JSON reader takes on its own: not half of a
// surrogate pair, whose other half the decoding would already have turned into a character.
inline bool WholeCharacterEscapeAt(std::string_view s, size_t at) {
  if (s.size() < at || s.size() - at < 4) return false;
  uint32_t code = 0;
  for (size_t k = 0; k < 4; ++k) {
    const int v = kHex.v[static_cast<unsigned char>(s[at + k])];
    if (v < 0) return false;
    code = (code << 4) | static_cast<uint32_t>(v);
  }
  return !IsHigh(code) && !IsLow(code);
}

// One pass: copy up to the next backslash, then decode an escape there or copy the backslash. A failed
// match moves on by one character, as a regex search does, so an escape right after a backslash still counts.
template <bool JsonSafe>
std::string Decode(std::string_view s) {
  const size_t first = s.find('\\');
  if (first == std::string_view::npos) return std::string(s);
  // An escape never grows: 6 bytes become at most 4 (3, and a doubled backslash), a pair of 12 at most 5.
  std::string out(s.size(), '\0');
  std::memcpy(out.data(), s.data(), first);
  char* o = out.data() + first;
  // JsonSafe: the text written so far ends in an odd run of copied backslashes, so a JSON reader takes the
  // next character as escaped.
  [[maybe_unused]] bool afterLoneBackslash = false;
  size_t i = first;
  while (i < s.size()) {
    size_t b = i;
    if (s[i] != '\\') {  // escapes come in runs, so look at the next character before searching
      b = s.find('\\', i);
      if (b == std::string_view::npos) b = s.size();
      std::memcpy(o, s.data() + i, b - i);
      o += b - i;
      if (b == s.size()) break;
      afterLoneBackslash = false;
    }
    uint32_t code = 0;
    if (!ReadEscape(s, b, code)) {
      *o++ = '\\';
      i = b + 1;
      afterLoneBackslash = !afterLoneBackslash;
      continue;
    }
    if constexpr (JsonSafe) {
      const bool escaped = afterLoneBackslash;
      afterLoneBackslash = false;  // whatever is written next ends the run or pairs with it
      if (escaped) {
        // The copied backslash escapes whatever comes next. For a quotation mark or a backslash that pair is
        // what the plain form gives too, so write them bare; a character that would form no JSON escape gets
        // a second backslash, or one such title would make the whole document unreadable.
        if (code == 0x22 || code == 0x5C) {
          *o++ = static_cast<char>(code);
          i = b + 6;
          continue;
        }
        // A "u" forms one only with four hexadecimal digits after it (found by fuzzing: \\u0075q064) that
        // are no half of a surrogate pair (\\u0075DDDD).
        const bool formsEscape = IsJsonEscapeLetter(code) && (code != 'u' || WholeCharacterEscapeAt(s, b + 6));
        if (code >= 0x20 && !formsEscape) *o++ = '\\';
      }
      if (code == 0x22 || code == 0x5C || code < 0x20) {
        std::memcpy(o, s.data() + b, 6);
        o += 6;
        i = b + 6;
        continue;
      }
    }
    i = b + 6;
    if (IsHigh(code)) {
      uint32_t low = 0;
      if (i < s.size() && s[i] == '\\' && ReadEscape(s, i, low) && IsLow(low)) {
        o = PutUtf8(o, 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00));
        i += 6;
      } else {
        o = PutUtf8(o, kReplacement);
      }
    } else if (IsLow(code)) {
      o = PutUtf8(o, kReplacement);
    } else {
      o = PutUtf8(o, code);
    }
  }
  out.resize(static_cast<size_t>(o - out.data()));
  return out;
}

}  // namespace

std::string DecodeEncodedNonAsciiCharacters(std::string_view value) { return Decode<false>(value); }

std::string DecodeEncodedNonAsciiCharactersForJson(std::string_view value) { return Decode<true>(value); }

std::shared_ptr<const boost::json::value> ParseResponseText(std::string_view text) {
  auto parsed = engine::json::Parse(DecodeEncodedNonAsciiCharactersForJson(text));
  if (!parsed) return nullptr;
  return std::make_shared<const boost::json::value>(std::move(*parsed));
}

}  // namespace velmora
