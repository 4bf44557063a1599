#pragma once
// UTF-8 to code points and back. Bytes that are not valid UTF-8 read as U+FFFD, one per bad byte, so any
// input decodes and nothing past the end is read.
#include <string>
#include <string_view>

namespace window {

std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace window
