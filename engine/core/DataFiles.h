#pragma once
// Files in the persistent data folder built from server data: one rule for their names, a bounded whole-file
// read, and a replacement that never leaves a half-written file behind.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// A name from server data as one file name inside the data folder. Names that are already safe come back
// unchanged, so existing caches keep working; a path separator, NUL, other control characters and names
// that are only dots become %XX. No name (empty, or longer than a file name may be) when it cannot be one,
// nor when it is one of the names the app itself uses there, in any case: the prefs store ("prefs.json"
// and names beginning "prefs.json."), temporaries (names ending ".tmp"), "GameDataJson.txt", "device-id",
// "analytics.jsonl" and the "screenshots" folder.
std::optional<std::string> SafeDataFileName(std::string_view name);

// `folder` followed by the safe form of `name`; no path when the name cannot be a file name.
std::optional<std::filesystem::path> DataFilePath(const std::filesystem::path& folder, std::string_view name);
// The same in the running engine's data folder.
std::optional<std::filesystem::path> DataFilePath(std::string_view name);

// The whole file; no bytes when it is missing, unreadable, not a regular file or larger than `maxBytes`
// (all but the first with a log line).
std::optional<std::string> ReadDataFile(const std::filesystem::path& file, size_t maxBytes);

// Replaces the file with `bytes` through the store's atomic replace (a fresh temporary, flushed, renamed over
// it), so a crash leaves either the old or the new file. False, with a log line, when that failed.
bool ReplaceDataFile(const std::filesystem::path& file, std::string_view bytes);
bool ReplaceDataFile(const std::filesystem::path& file, std::span<const uint8_t> bytes);

}  // namespace engine
