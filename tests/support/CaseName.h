#pragma once
// Parameterised cases print as their input, reduced to characters that are safe in a CTest name.
#include <string>
#include <string_view>

namespace hub_tests {

inline std::string CaseName(std::string_view input) {
  if (input.empty()) return "(empty)";
  std::string out;
  for (char c : input) {
    const bool safe = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                      c == '-' || c == '+' || c == ':';
    out += safe ? c : '_';
  }
  return out;
}

}  // namespace hub_tests
