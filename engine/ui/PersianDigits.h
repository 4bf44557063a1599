#pragma once
// Numbers as a child reading Persian reads them: the Extended Arabic-Indic digits (۰ to ۹), the sign kept.
#include <cstdint>
#include <string>

namespace engine {

inline std::string PersianDigits(int64_t n) {
  static constexpr const char* kDigits[] = {"۰", "۱", "۲", "۳", "۴", "۵", "۶", "۷", "۸", "۹"};
  std::string out;
  for (const char c : std::to_string(n)) out += (c >= '0' && c <= '9') ? kDigits[c - '0'] : std::string(1, c);
  return out;
}

}  // namespace engine
