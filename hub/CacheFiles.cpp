#include "hub/CacheFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace velmora {
namespace {

constexpr size_t kMaxFileName = 255;  // NAME_MAX on Linux file systems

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

std::optional<std::string> SafeCacheFileName(std::string_view name) {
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
  if (out.size() > kMaxFileName) return std::nullopt;
  return out;
}

std::optional<std::filesystem::path> CacheFilePath(std::string_view name) {
  std::optional<std::string> safe = SafeCacheFileName(name);
  if (!safe) return std::nullopt;
  return engine::Application::persistentDataPath() / *safe;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, size_t maxBytes) {
  Fd f{::open(file.c_str(), O_RDONLY | O_CLOEXEC)};
  if (f.fd < 0) {
    if (errno != ENOENT) engine::Debug::LogWarning("Cannot open " + file.string() + ": " + Errno());
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(f.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    engine::Debug::LogWarning(file.string() + " is not a regular file");
    return std::nullopt;
  }
  if (static_cast<uint64_t>(info.st_size) > maxBytes) {
    engine::Debug::LogWarning(file.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
    return std::nullopt;
  }
  std::string bytes(static_cast<size_t>(info.st_size), '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(f.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      engine::Debug::LogWarning("Cannot read " + file.string() + ": " + Errno());
      return std::nullopt;
    }
    if (n == 0) break;  // shrank while reading: take what is there
    done += static_cast<size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

bool WriteFileAtomically(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
  return WriteFileAtomically(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
  std::string temp = file.string() + ".XXXXXX";
  Fd f{::mkostemp(temp.data(), O_CLOEXEC)};
  if (f.fd < 0) {
    engine::Debug::LogError("Cannot create a temporary file for " + file.string() + ": " + Errno());
    return false;
  }
  auto fail = [&](const std::string& what) {
    engine::Debug::LogError("Cannot " + what + " " + file.string() + ": " + Errno());
    ::unlink(temp.c_str());
    return false;
  };
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(f.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail("write");
    done += static_cast<size_t>(n);
  }
  if (::fsync(f.fd) != 0) return fail("flush");
  if (::close(f.fd) != 0) {
    f.fd = -1;
    return fail("close");
  }
  f.fd = -1;
  if (::rename(temp.c_str(), file.c_str()) != 0) return fail("replace");
  // The rename itself reaches the disk with the folder.
  Fd dir{::open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (dir.fd >= 0) ::fsync(dir.fd);
  return true;
}

}  // namespace velmora
