/*
 * Both directions are strict: the decoder refuses overlong forms, surrogates and values above
 * U+10FFFF, and the encoder replaces the last two with U+FFFD, so its output is always valid
 * UTF-8.
 */
#include "window/text/Utf8.h"

namespace window {

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char b = byte(i);
    // Stays 0 for a stray continuation byte or a lead byte of F8 and above, which makes the check
    // below fail.
    int length = 0;
    char32_t cp = 0, min = 0;
    if (b < 0x80) { out.push_back(b); ++i; continue; }
    // min is the smallest code point that needs this length: C0 80 decodes to 0, below 0x80, and
    // is refused as overlong.
    if ((b & 0xE0) == 0xC0) { length = 2; cp = b & 0x1F; min = 0x80; }
    else if ((b & 0xF0) == 0xE0) { length = 3; cp = b & 0x0F; min = 0x800; }
    else if ((b & 0xF8) == 0xF0) { length = 4; cp = b & 0x07; min = 0x10000; }
    bool ok = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
    for (int k = 1; ok && k < length; ++k) {
      const unsigned char c = byte(i + static_cast<std::size_t>(k));
      if ((c & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (c & 0x3F);
    }
    if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    // Stepping a single byte lets a good character after a broken one survive: E2 41 gives U+FFFD,
    // then A.
    if (!ok) { out.push_back(U'\uFFFD'); ++i; continue; }
    out.push_back(cp);
    i += static_cast<std::size_t>(length);
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char32_t cp : text) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = U'\uFFFD';
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      // U+00E9 becomes C3 A9: the top bits, 3, go in the lead byte and the low six, 29 hex, in the
      // continuation byte.
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

}  // namespace window
