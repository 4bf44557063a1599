#pragma once
// What the backend client writes to the log never shows secrets.
#include <string>
#include <string_view>

namespace velmora {

// Replaces every occurrence of `secret` (when not empty), and the string value of every JSON key whose name
// holds "token" or "pass" (any case), by "***".
std::string RedactForLog(std::string_view text, std::string_view secret);

}  // namespace velmora
