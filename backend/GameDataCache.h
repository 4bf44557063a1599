#pragma once
// The device's copy of the game-data document: UTF-16 little-endian text, no byte-order mark.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

inline constexpr std::string_view kGameDataCacheFileName = "/GameDataJson.txt";

// The cache file's path: the persistent data folder's path followed by the file name.
std::string GameDataCachePath(const std::filesystem::path& dataFolder);

// UTF-16LE bytes to UTF-8. Surrogate pairs become one character, lone halves U+FFFD; a leading byte-order
// mark is dropped and an odd last byte ignored.
std::string Utf16LeToUtf8(std::string_view bytes);

// The whole file as UTF-8 text. Absent when there is no such file; empty text (and a log line) when it exists
// but cannot be read.
std::optional<std::string> ReadUtf16LeFile(const std::string& path);

}  // namespace velmora
