#include "engine/core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "engine/core/FileDescriptor.h"

namespace engine {
namespace {

FileReadResult Failed(FileReadFailure failure, int error = 0) { return {std::nullopt, failure, error}; }

}  // namespace

FileReadResult ReadBoundedFile(const std::filesystem::path& file, size_t maxBytes, FileKinds kinds) {
  const bool regularOnly = kinds == FileKinds::RegularOnly;
  // O_NONBLOCK: a pipe put where a regular file should be must not hang the reader; it is refused below.
  const FileDescriptor f{::open(file.c_str(), O_RDONLY | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0))};
  if (f.fd < 0) return Failed(errno == ENOENT ? FileReadFailure::Missing : FileReadFailure::CannotOpen, errno);
  struct stat info {};
  if (::fstat(f.fd, &info) != 0) return Failed(FileReadFailure::ReadFailed, errno);
  const bool regular = S_ISREG(info.st_mode);
  if (S_ISDIR(info.st_mode)) return Failed(FileReadFailure::Folder);
  if (regularOnly && !regular) return Failed(FileReadFailure::NotRegular);
  if (regular && static_cast<uintmax_t>(info.st_size) > maxBytes) return Failed(FileReadFailure::TooLarge);
  // One byte past the bound tells a file that grew beyond it; a pipe has no size, so its room grows as it
  // delivers, up to that byte.
  const size_t ceiling = maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1;
  std::string bytes(std::min(ceiling, regular ? static_cast<size_t>(info.st_size) + 1 : size_t{65536}), '\0');
  size_t done = 0;
  while (true) {
    if (done == bytes.size()) {
      if (bytes.size() >= ceiling) return Failed(FileReadFailure::TooLarge);
      bytes.resize(std::min(ceiling, std::max(bytes.size() * 2, size_t{65536})));
    }
    const ssize_t n = ::read(f.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Failed(FileReadFailure::ReadFailed, errno);
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  bytes.resize(done);
  return {std::move(bytes), FileReadFailure::None, 0};
}

}  // namespace engine
