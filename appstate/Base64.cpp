#include "appstate/Base64.h"

#include <array>

namespace velmora {
namespace {

constexpr int8_t kInvalid = -1;

constexpr std::array<int8_t, 256> MakeTable() {
  std::array<int8_t, 256> table{};
  for (auto& t : table) t = kInvalid;
  constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t i = 0; i < alphabet.size(); ++i)
    table[static_cast<unsigned char>(alphabet[i])] = static_cast<int8_t>(i);
  return table;
}

constexpr std::array<int8_t, 256> kTable = MakeTable();

int8_t Sextet(char c) { return kTable[static_cast<unsigned char>(c)]; }

}  // namespace

std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  if (!text.empty() && text.back() == '=') padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
  const std::size_t dataChars = text.size() - padding;

  std::vector<std::uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  uint32_t bits = 0;
  int bitCount = 0;
  for (std::size_t i = 0; i < dataChars; ++i) {
    const int8_t s = Sextet(text[i]);
    if (s == kInvalid) return std::nullopt;
    bits = (bits << 6) | static_cast<uint32_t>(s);
    bitCount += 6;
    if (bitCount >= 8) {
      bitCount -= 8;
      out.push_back(static_cast<std::uint8_t>((bits >> bitCount) & 0xFFu));
    }
  }
  // What is left must be the zero fill of the final group: 2 bits with "==", 4 bits with "=".
  if (bitCount != 0 && (bits & ((1u << bitCount) - 1u)) != 0) return std::nullopt;
  // A group of "xx==" carries one byte, "xxx=" two; any other shape of the last group is malformed.
  if (padding > 0 && ((padding == 2 && bitCount != 4) || (padding == 1 && bitCount != 2))) return std::nullopt;
  return out;
}

}  // namespace velmora
