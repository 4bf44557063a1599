#include "ads/CrossAdsPictureCache.h"

#include <cstdio>
#include <fstream>
#include <optional>
#include <system_error>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/media/Texture.h"

namespace ads_cache {
namespace {

// Leaves room for the prefix within the usual 255-byte limit of a file name.
constexpr size_t kMaxEncodedBytes = 200;

uint64_t Fnv1a(std::string_view text) {
  uint64_t h = 1469598103934665603ull;
  for (char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

std::string SafeFileName(std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(name.size());
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '.' || c == '_';
    if (safe) {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(kHex[u >> 4]);
      out.push_back(kHex[u & 0xF]);
    }
  }
  if (out.size() > kMaxEncodedBytes) {
    char hash[20];
    std::snprintf(hash, sizeof hash, "~%016llx", static_cast<unsigned long long>(Fnv1a(name)));
    out = out.substr(0, kMaxEncodedBytes - 17) + hash;
  }
  return out;
}

std::filesystem::path CacheFile(std::string_view prefix, std::string_view name) {
  return engine::Engine::Current().dataFolder() / (std::string(prefix) + SafeFileName(name));
}

std::shared_ptr<engine::Texture> ReadCachedPicture(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxPictureFileBytes) {
    engine::Debug::LogWarning("Cached picture not read (unreadable or too large): " + file.string());
    return nullptr;
  }
  std::ifstream in(file, std::ios::binary);
  std::string bytes(static_cast<size_t>(size), '\0');
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    engine::Debug::LogWarning("Cached picture not read: " + file.string());
    return nullptr;
  }
  std::optional<engine::Texture> texture = engine::Texture::Decode(std::string_view(bytes));
  if (!texture) {
    engine::Debug::LogWarning("Cached picture is not a picture: " + file.string());
    return nullptr;
  }
  return std::make_shared<engine::Texture>(std::move(*texture));
}

bool WriteCachedPicture(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
  std::filesystem::path temp = file;
  temp += ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      engine::Debug::LogWarning("Cannot write the cached picture " + file.string());
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    engine::Debug::LogWarning("Cannot write the cached picture " + file.string() + ": " + ec.message());
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace ads_cache
