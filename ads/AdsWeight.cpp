#include "ads/AdsWeight.h"

#include <charconv>
#include <cstdint>

namespace advertising {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// What a 32-bit integer parse accepts of a text that starts with a digit: digits, then only spaces.
bool IsWholeNumber(std::string_view s) {
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc{} && end == s.data() + s.size();
}

}  // namespace

AdsWeights ParseAdsWeight(std::string_view text) {
  // A sign or a leading space fails the digit test anyway.
  if (text.size() < 3 || !IsDigit(text[0]) || !IsDigit(text[1]) || !IsDigit(text[2]) || !IsWholeNumber(text))
    return {};
  return {text[0] - '0', text[1] - '0', text[2] - '0'};
}

VideoNetwork ChooseVideoNetwork(NetworkSwitches on, AdsWeights w, int r) {
  const int a = w.tapsell;
  const int ab = w.tapsell + w.deema;
  if (on.tapsell && on.deema && on.adivery) return r < a ? VideoNetwork::Tapsell : r < ab ? VideoNetwork::Deema : VideoNetwork::Adivery;
  if (on.tapsell && on.deema) return r < a ? VideoNetwork::Tapsell : VideoNetwork::Deema;
  if (on.tapsell && on.adivery) return r < a ? VideoNetwork::Tapsell : VideoNetwork::Adivery;
  if (on.tapsell) return VideoNetwork::Tapsell;
  if (on.deema && on.adivery) return r < ab ? VideoNetwork::Deema : VideoNetwork::Adivery;
  if (on.deema) return VideoNetwork::Deema;
  if (on.adivery) return VideoNetwork::Adivery;
  return VideoNetwork::None;
}

}  // namespace advertising
