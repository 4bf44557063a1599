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

// The app's own files in the data folder besides the engine's: the game-data cache and the platform's
// fallback device id. A promotion sound (cached under its name as the server gives it) never replaces them.
bool IsAppFileName(std::string_view name);

inline std::optional<std::string> SafeCacheFileName(std::string_view name) {
  std::optional<std::string> safe = engine::SafeDataFileName(name);
  if (safe && IsAppFileName(*safe)) return std::nullopt;
  return safe;
}
inline std::optional<std::filesystem::path> CacheFilePath(std::string_view name) {
  std::optional<std::string> safe = SafeCacheFileName(name);
  if (!safe) return std::nullopt;
  return engine::DataFilePath(*safe);
}
inline bool WriteFileAtomically(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
  return engine::ReplaceDataFile(file, bytes);
}
inline bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
  return engine::ReplaceDataFile(file, bytes);
}

}  // namespace velmora
