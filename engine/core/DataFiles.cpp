#include "engine/core/DataFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefsFile.h"

namespace engine {
namespace {

constexpr size_t kMaxFileName = 255;  // NAME_MAX on Linux file systems

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The files and folders the app itself keeps in the data folder: the store, its temporary and its
// kept-aside damaged copies, the temporary of any file being replaced, the game-data cache, the fallback
// device id, the analytics log and the screenshots folder. A name from server data taking one would replace
// saved values or another write's half-written file, or make a folder impossible to create. Compared
// without case, for data folders on such file systems.
bool ReservedByApp(std::string_view name) {
  constexpr std::string_view kStore = "prefs.json";
  constexpr std::string_view kTemporary = ".tmp";
  constexpr std::string_view kOwnNames[] = {"GameDataJson.txt", "device-id", "analytics.jsonl", "screenshots"};
  if (name.size() >= kStore.size() && EqualsNoCase(name.substr(0, kStore.size()), kStore) &&
      (name.size() == kStore.size() || name[kStore.size()] == '.'))
    return true;
  for (std::string_view own : kOwnNames)
    if (EqualsNoCase(name, own)) return true;
  return name.size() >= kTemporary.size() && EqualsNoCase(name.substr(name.size() - kTemporary.size()), kTemporary);
}

bool Unsafe(unsigned char c) { return c == '/' || c == '\\' || c < 0x20 || c == 0x7F; }

void AppendEscape(std::string& out, unsigned char c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += '%';
  out += kHex[c >> 4];
  out += kHex[c & 0xF];
}

struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

std::string Errno() { return std::strerror(errno); }

}  // namespace

std::optional<std::string> SafeDataFileName(std::string_view name) {
  if (name.empty()) return std::nullopt;
  const bool onlyDots = name.find_first_not_of('.') == std::string_view::npos;
  bool safe = !onlyDots;
  for (unsigned char c : name) safe = safe && !Unsafe(c);
  std::string out;
  if (safe) {
    out = std::string(name);
  } else {
    out.reserve(name.size() + 16);
    for (unsigned char c : name) {
      if (Unsafe(c) || (onlyDots && c == '.')) AppendEscape(out, c);
      else out += static_cast<char>(c);
    }
  }
  if (out.size() > kMaxFileName || ReservedByApp(out)) return std::nullopt;
  return out;
}

std::optional<std::filesystem::path> DataFilePath(const std::filesystem::path& folder, std::string_view name) {
  std::optional<std::string> safe = SafeDataFileName(name);
  if (!safe) return std::nullopt;
  return folder / *safe;
}

std::optional<std::filesystem::path> DataFilePath(std::string_view name) {
  return DataFilePath(Application::persistentDataPath(), name);
}

std::optional<std::string> ReadDataFile(const std::filesystem::path& file, size_t maxBytes) {
  // O_NONBLOCK: a pipe put where the file should be must not hang the reader; it is refused below.
  Fd f{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (f.fd < 0) {
    if (errno != ENOENT) Debug::LogWarning("Cannot open " + file.string() + ": " + Errno());
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(f.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    Debug::LogWarning(file.string() + " is not a regular file");
    return std::nullopt;
  }
  if (static_cast<uint64_t>(info.st_size) > maxBytes) {
    Debug::LogWarning(file.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
    return std::nullopt;
  }
  std::string bytes(static_cast<size_t>(info.st_size), '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(f.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Debug::LogWarning("Cannot read " + file.string() + ": " + Errno());
      return std::nullopt;
    }
    if (n == 0) break;  // shrank while reading: take what is there
    done += static_cast<size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

bool ReplaceDataFile(const std::filesystem::path& file, std::string_view bytes) {
  std::string error;
  if (prefs_file::WriteAtomically(file, bytes, error)) return true;
  Debug::LogError("Cannot write " + file.string() + ": " + error);
  return false;
}

bool ReplaceDataFile(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
  return ReplaceDataFile(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace engine
