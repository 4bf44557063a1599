/*
 * Derives a file name from a picture's address and reads, writes and clears such files in a given
 * folder. OwnImageCacheName is the one place that builds names, so the paths from
 * OwnImageCachePath and the keep list for DropOwnImageCacheExcept agree as long as both come from
 * it with the same prefix.
 */
#include "ads/OwnImageCache.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "ads/OwnPromotion.h"
#include "engine/core/DataFiles.h"
#include "engine/core/Log.h"

namespace advertising {
namespace {

uint64_t Fnv1a(std::string_view s) {
  uint64_t h = 1469598103934665603ull;
  // Read as unsigned char so bytes above 127 hash alike whether char is signed or not. The hash is
  // part of names on disk, so a change here orphans the files already stored.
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
  // The query is cut off before the last slash is sought, so "a/b.png?v=x/y" gives "b.png"; the
  // hash still covers the whole address.
  std::string_view name = address.substr(0, address.find_first_of("?#"));
  if (const size_t slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  // The hash tells pictures apart; the file name only helps a reader of the folder.
  std::string file = Hex(Fnv1a(address));
  if (!name.empty()) file += "_" + std::string(name);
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

}  // namespace advertising

namespace advertising {

void DropOwnImageCacheExcept(const std::filesystem::path& dataFolder, std::string_view prefix,
                             const std::vector<std::string>& keep) {
  std::error_code ec;
  // Files are collected first and removed afterwards, because deleting during the walk leaves it
  // unspecified what the iterator still meets.
  std::vector<std::filesystem::path> stale;
  for (std::filesystem::directory_iterator it(dataFolder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(prefix) || !it->is_regular_file(ec)) continue;
    if (std::find(keep.begin(), keep.end(), name) == keep.end()) stale.push_back(it->path());
  }
  // remove gives false without an error when the file is already gone, and that is not logged.
  for (const std::filesystem::path& file : stale)
    if (!std::filesystem::remove(file, ec) && ec)
      engine::Debug::LogWarning("Own promotion picture " + file.string() + " not removed: " + ec.message());
}

}  // namespace advertising
