#include "appstate/GameDataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "appstate/Utf16Le.h"
#include "engine/core/Application.h"
#include "engine/core/DataFiles.h"
#include "engine/core/Log.h"

namespace velmora {
namespace {

// Bytes read from the cache file at a time: decoded while they are in the cache.
constexpr size_t kReadChunkBytes = 64 * 1024;

struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

std::string Errno() { return std::strerror(errno); }

}  // namespace

std::filesystem::path GameDataCacheFile() { return engine::Application::persistentDataPath() / kGameDataCacheFileName; }

std::optional<std::string> DecodeUtf16Le(std::string_view bytes) {
  // Spare capacity past the end lets the game-data reader parse the text where it lies.
  return DecodeUtf16LeWith(BestUtf16Kernel(), bytes, kGameDataTextPadding);
}

std::string EncodeUtf16Le(std::string_view utf8) { return EncodeUtf16LeWith(BestUtf16Kernel(), utf8); }

std::optional<std::string> ReadGameDataCache() { return ReadGameDataCache(GameDataCacheFile()); }

bool WriteGameDataCache(std::string_view utf8Text) { return WriteGameDataCache(GameDataCacheFile(), utf8Text); }

std::optional<std::string> ReadGameDataCache(const std::filesystem::path& file) {
  // As the data folder's whole-file read (engine/core/DataFiles.cpp), but decoded piece by piece straight into
  // the text: the file's bytes are never held whole. O_NONBLOCK: a pipe put where the file should be must not
  // hang the reader; it is refused below.
  Fd f{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (f.fd < 0) {
    if (errno != ENOENT) engine::Debug::LogWarning("Cannot open " + file.string() + ": " + Errno());
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(f.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    engine::Debug::LogWarning(file.string() + " is not a regular file");
    return std::nullopt;
  }
  if (static_cast<uint64_t>(info.st_size) > kMaxGameDataCacheBytes) {
    engine::Debug::LogWarning(file.string() + " is larger than " + std::to_string(kMaxGameDataCacheBytes) + " bytes");
    return std::nullopt;
  }
  const auto size = static_cast<size_t>(info.st_size);
  std::string text;
  // Room for the longest text these bytes can give, and the reader's padding; only what is written is touched.
  text.reserve(MaxUtf8Of(size) + std::max(kGameDataTextPadding, kUtf16Slack));
  Utf16LeDecoder decoder(text);
  const std::unique_ptr<unsigned char[]> chunk(new unsigned char[kReadChunkBytes]);
  size_t done = 0;
  bool valid = true;
  while (done < size && valid) {
    const ssize_t n = ::read(f.fd, chunk.get(), std::min(kReadChunkBytes, size - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      engine::Debug::LogWarning("Cannot read " + file.string() + ": " + Errno());
      return std::nullopt;
    }
    if (n == 0) break;  // shrank while reading: take what is there
    done += static_cast<size_t>(n);
    valid = decoder.Feed(chunk.get(), static_cast<size_t>(n));
  }
  if (!valid || !decoder.Finish()) {
    engine::Debug::LogWarning("The game-data cache " + file.string() + " is not UTF-16 text; it counts as absent");
    return std::nullopt;
  }
  return text;
}

bool WriteGameDataCache(const std::filesystem::path& file, std::string_view utf8Text) {
  return engine::ReplaceDataFile(file, EncodeUtf16Le(utf8Text));
}

}  // namespace velmora
