#pragma once
// Files the hub keeps in the persistent data folder: names built from server data, and whole-file reads and
// replacements that never leave a half-written file behind.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velmora {

// A name from server data as one file name inside the data folder. Names that are already safe come back
// unchanged, so existing caches keep working; a path separator, NUL, other control characters and names
// that are only dots become %XX. No name (empty, or longer than a file name may be) when it cannot be one.
std::optional<std::string> SafeCacheFileName(std::string_view name);

// The data folder followed by the safe form of `name`; no path when the name cannot be a file name.
std::optional<std::filesystem::path> CacheFilePath(std::string_view name);

// The whole file; no bytes when it is missing, unreadable, not a regular file or larger than `maxBytes`
// (the last two with a log line).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, size_t maxBytes);

// Replaces the file with `bytes`: written to a temporary file beside it, flushed to disk, then renamed over
// it, so a crash leaves either the old or the new file. False, with a log line, when that failed.
bool WriteFileAtomically(const std::filesystem::path& file, std::span<const uint8_t> bytes);
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

}  // namespace velmora
