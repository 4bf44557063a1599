#pragma once
// Strict standard Base64 (alphabet A-Z a-z 0-9 + /, '=' padding to whole groups of four, no whitespace).
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace velmora {

// The decoded bytes, or std::nullopt when the text is not canonical Base64 (a foreign character, a length
// that is not a multiple of four, padding anywhere but the end, or stray bits in the last group).
std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text);

}  // namespace velmora
