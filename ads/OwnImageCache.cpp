#include "ads/OwnImageCache.h"

#include <cstdint>
#include <cstdio>

#include "ads/OwnPromotion.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefsFile.h"

namespace ads {
namespace {

// Well below the 255 bytes a file name may have, prefix and the temporary's suffix included.
constexpr size_t kMaxEncodedName = 160;

bool Safe(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
}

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

std::string OwnImageCacheName(std::string_view prefix, std::string_view address) {
  std::string_view name = address.substr(0, address.find_first_of("?#"));
  if (const size_t slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  std::string encoded;
  for (unsigned char c : name) {
    if (Safe(c)) {
      encoded += static_cast<char>(c);
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 15];
    }
  }
  // No name to go by, or one too long: the address's hash keeps different pictures apart.
  if (encoded.empty() || encoded.size() > kMaxEncodedName)
    encoded = encoded.substr(0, kMaxEncodedName - 17) + "_" + Hex(Fnv1a(address));
  return std::string(prefix) + encoded;
}

std::filesystem::path OwnImageCachePath(const std::filesystem::path& dataFolder, std::string_view prefix,
                                        std::string_view address) {
  return dataFolder / OwnImageCacheName(prefix, address);
}

std::optional<std::string> ReadOwnImageCache(const std::filesystem::path& file) {
  engine::prefs_file::ReadResult r = engine::prefs_file::Read(file);
  if (r.status != engine::prefs_file::ReadStatus::Read || r.text.empty() ||
      r.text.size() > kMaxOwnPromotionPictureBytes)
    return std::nullopt;
  return std::move(r.text);
}

bool WriteOwnImageCache(const std::filesystem::path& file, std::string_view bytes) {
  std::string error;
  if (engine::prefs_file::WriteAtomically(file, bytes, error)) return true;
  engine::Debug::LogWarning("Own promotion picture not cached (" + file.filename().string() + "): " + error);
  return false;
}

}  // namespace ads
