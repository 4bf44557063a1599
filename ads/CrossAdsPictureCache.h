#pragma once
// Promotion pictures kept as files in the data folder, so each is downloaded once per install. File names
// come from server data and follow the data folder's one rule (engine/core/DataFiles.h): a name can never
// leave the folder, and a name that cannot be a file name is not cached.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {
class Texture;
}

namespace advertising::picture_cache {

// A cached file larger than this is not read.
inline constexpr size_t kMaxPictureFileBytes = size_t{16} << 20;
// Longest picture download accepted.
inline constexpr size_t kMaxPictureDownloadBytes = size_t{8} << 20;

// The safe form of prefix + name in the running engine's data folder; none when it cannot be a file name.
std::optional<std::filesystem::path> CacheFile(std::string_view prefix, std::string_view name);

// The picture in `file`; null when there is none, and null with a log line when it cannot be read as one.
std::shared_ptr<engine::Texture> ReadCachedPicture(const std::filesystem::path& file);

// Writes the bytes whole or not at all (a temporary file renamed over the target); false with a log line.
bool WriteCachedPicture(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

}  // namespace advertising::picture_cache
