/*
 * Turns the base64 "data" text of a screencast event into picture bytes, or nothing when the text
 * is absent, too long or holds a character outside the alphabet; the length is tested first, so an
 * oversized picture is never decoded.
 */
#include "platform/webview/ScreencastFrame.h"

#include <array>
#include <string_view>

namespace platform {
namespace {

std::optional<std::vector<uint8_t>> Base64(std::string_view text) {
  static const std::array<int8_t, 256> kTable = [] {
    std::array<int8_t, 256> t{};
    t.fill(-1);
    const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(letters[i])] = static_cast<int8_t>(i);
    return t;
  }();
  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  uint32_t bits = 0;
  int count = 0;
  for (char ch : text) {
    if (ch == '=') break;
    const int v = kTable[static_cast<unsigned char>(ch)];
    if (v < 0) return std::nullopt;
    bits = (bits << 6) | static_cast<uint32_t>(v);
    if (++count == 4) {
      out.push_back(static_cast<uint8_t>(bits >> 16));
      out.push_back(static_cast<uint8_t>(bits >> 8));
      out.push_back(static_cast<uint8_t>(bits));
      bits = 0;
      count = 0;
    }
  }
  // Two left-over characters carry 12 bits, one byte and 4 spare: "TQ" gives 19 and 16, so bits is
  // 1232 and 1232 >> 4 is 77, the letter M.
  if (count == 2) out.push_back(static_cast<uint8_t>(bits >> 4));
  if (count == 3) {
    out.push_back(static_cast<uint8_t>(bits >> 10));
    out.push_back(static_cast<uint8_t>(bits >> 2));
  }
  return out;
}

}  // namespace

std::optional<std::vector<uint8_t>> ScreencastJpeg(const boost::json::object& params) {
  const boost::json::value* data = params.if_contains("data");
  if (!data || !data->is_string() || data->as_string().size() / 4 * 3 > kMaxScreencastPictureBytes) return std::nullopt;
  return Base64(std::string_view(data->as_string()));
}

}  // namespace platform
