#pragma once
// What the backend client writes to the log never shows secrets.
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Replaces every occurrence of each non-empty secret (longest first, so one that holds another goes
// whole), and the string value of every JSON key whose name holds "token" or "pass" (any case), by "***".
std::string RedactForLog(std::string_view text, std::vector<std::string> secrets);

}  // namespace velmora
