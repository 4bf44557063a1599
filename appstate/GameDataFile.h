#pragma once
// The device's copy of the game-data document, "/GameDataJson.txt" in the persistent data folder: the printed
// document as UTF-16 little-endian text without a byte-order mark, replaced whole by every download. The menu
// writes and reads it, and the backend client's cache read gives it back; both read it by the one rule here.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

inline constexpr std::string_view kGameDataCacheFileName = "GameDataJson.txt";

// Spare capacity past a read text that lets the game-data reader parse it in place (no padded copy).
inline constexpr size_t kGameDataTextPadding = 64;

// Larger cache files are not read (the document they would hold is far beyond any catalogue).
inline constexpr size_t kMaxGameDataCacheBytes = 128u * 1024 * 1024;

std::filesystem::path GameDataCacheFile();

// Strict conversions: an odd byte count or an unpaired surrogate gives no text.
std::optional<std::string> DecodeUtf16Le(std::string_view bytes);
// Invalid UTF-8 sequences become U+FFFD.
std::string EncodeUtf16Le(std::string_view utf8);

// The cached document's text. No text when the file is missing, too large, unreadable or not valid
// UTF-16LE; the last cases leave a log line, and callers treat all of them as no cache.
std::optional<std::string> ReadGameDataCache();
// Replaces the cache atomically; false (and a log line) when it could not be written.
bool WriteGameDataCache(std::string_view utf8Text);
// The same on a given file: these touch no engine state, so they may run on a worker thread.
std::optional<std::string> ReadGameDataCache(const std::filesystem::path& file);
bool WriteGameDataCache(const std::filesystem::path& file, std::string_view utf8Text);

}  // namespace velmora
