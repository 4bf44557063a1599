#pragma once
// The hub's names for the shared data-folder file helpers.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/DataFiles.h"

namespace velmora {

inline std::optional<std::string> SafeCacheFileName(std::string_view name) { return engine::SafeDataFileName(name); }
inline std::optional<std::filesystem::path> CacheFilePath(std::string_view name) { return engine::DataFilePath(name); }
inline std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, size_t maxBytes) {
  return engine::ReadDataFile(file, maxBytes);
}
inline bool WriteFileAtomically(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
  return engine::ReplaceDataFile(file, bytes);
}
inline bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
  return engine::ReplaceDataFile(file, bytes);
}

}  // namespace velmora
