#pragma once
// What every reader of backslash-u escapes needs: the value of a hexadecimal digit, and a character written
// as UTF-8 through a raw pointer (the callers size their output once, to the escaped text, which an escape
// never outgrows).
#include <cstdint>

namespace engine::json {

// -1 for a byte that is not a hexadecimal digit.
inline constexpr auto kHex = [] {
  struct Table {
    signed char v[256];
  } t{};
  for (int c = 0; c < 256; ++c) t.v[c] = -1;
  for (int c = 0; c < 10; ++c) t.v['0' + c] = static_cast<signed char>(c);
  for (int c = 0; c < 6; ++c) {
    t.v['a' + c] = static_cast<signed char>(10 + c);
    t.v['A' + c] = static_cast<signed char>(10 + c);
  }
  return t;
}();

inline char* PutUtf8(char* o, uint32_t cp) {
  if (cp < 0x80) {
    *o++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *o++ = static_cast<char>(0xC0 | (cp >> 6));
    *o++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *o++ = static_cast<char>(0xE0 | (cp >> 12));
    *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *o++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *o++ = static_cast<char>(0xF0 | (cp >> 18));
    *o++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *o++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return o;
}

}  // namespace engine::json
