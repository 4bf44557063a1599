#include "ads/OwnImageCache.h"

#include <cstdint>
#include <cstdio>

#include "ads/OwnPromotion.h"
#include "engine/core/DataFiles.h"
#include "engine/core/Log.h"

namespace ads {
namespace {

uint64_t Fnv1a(std::string_view s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string Hex(uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

}  // namespace

std::optional<std::string> OwnImageCacheName(std::string_view prefix, std::string_view address) {
  std::string_view name = address.substr(0, address.find_first_of("?#"));
  if (const size_t slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  // No name to go by: the address's hash keeps different pictures apart.
  const std::string file = name.empty() ? "_" + Hex(Fnv1a(address)) : std::string(name);
  return engine::SafeDataFileName(std::string(prefix) + file);
}

std::optional<std::filesystem::path> OwnImageCachePath(const std::filesystem::path& dataFolder,
                                                       std::string_view prefix, std::string_view address) {
  std::optional<std::string> name = OwnImageCacheName(prefix, address);
  if (!name) {
    engine::Debug::LogWarning("Own promotion picture not cached: its name cannot be a file name");
    return std::nullopt;
  }
  return dataFolder / *name;
}

std::optional<std::string> ReadOwnImageCache(const std::filesystem::path& file) {
  std::optional<std::string> bytes = engine::ReadDataFile(file, kMaxOwnPromotionPictureBytes);
  if (!bytes || bytes->empty()) return std::nullopt;
  return bytes;
}

bool WriteOwnImageCache(const std::filesystem::path& file, std::string_view bytes) {
  return engine::ReplaceDataFile(file, bytes);
}

}  // namespace ads
