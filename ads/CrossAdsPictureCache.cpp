/*
 * Maps promotion picture names to files in the data folder and moves pictures between those files
 * and decoded textures. A caller first gets a path from CacheFile, which may be none, and then
 * hands it to the read or write function.
 */
#include "ads/CrossAdsPictureCache.h"

#include "engine/Engine.h"
#include "engine/core/DataFiles.h"
#include "engine/core/Log.h"
#include "engine/media/Texture.h"

namespace advertising::picture_cache {

std::optional<std::filesystem::path> CacheFile(std::string_view prefix, std::string_view name) {
  std::optional<std::filesystem::path> file =
      engine::DataFilePath(engine::Engine::Current().dataFolder(), std::string(prefix) + std::string(name));
  if (!file) engine::Debug::LogWarning("Promotion picture not cached: its name cannot be a file name");
  return file;
}

std::shared_ptr<engine::Texture> ReadCachedPicture(const std::filesystem::path& file) {
  // No bytes means null without a log line from here; only bytes that were read but fail to decode
  // are logged below.
  std::optional<std::string> bytes = engine::ReadDataFile(file, kMaxPictureFileBytes);
  if (!bytes) return nullptr;
  std::optional<engine::Texture> texture = engine::Texture::Decode(std::string_view(*bytes));
  if (!texture) {
    engine::Debug::LogWarning("Cached picture is not a picture: " + file.string());
    return nullptr;
  }
  return std::make_shared<engine::Texture>(std::move(*texture));
}

bool WriteCachedPicture(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
  return engine::ReplaceDataFile(file, bytes);
}

}  // namespace advertising::picture_cache
