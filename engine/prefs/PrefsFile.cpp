#include "engine/prefs/PrefsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>

#include "engine/core/FileRead.h"

namespace engine::prefs_file {
namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int e) { return std::strerror(e); }

bool WriteAll(int fd, std::string_view data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Opens a fresh temporary; one left by a write that was cut short (a crash between create and rename) is
// removed and the create tried once more. unlink removes a link itself, never what it points to.
int CreateTemporary(const fs::path& temp) {
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::open(temp.c_str(), kFlags, 0600);
  if (fd < 0 && errno == EEXIST && ::unlink(temp.c_str()) == 0) fd = ::open(temp.c_str(), kFlags, 0600);
  return fd;
}

// Renames without replacing; falls back to link + unlink where the file system lacks RENAME_NOREPLACE.
bool RenameNoReplace(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  if (::unlink(from.c_str()) != 0) {
    const int e = errno;
    ::unlink(to.c_str());
    errno = e;
    return false;
  }
  return true;
}

// Writers of one file take turns: each removes a temporary left by an interrupted write, which must never be
// another thread's write in progress (the game-data cache is written on a worker, prefs on the main thread).
// Striped by path, so writes of different files rarely wait for each other.
std::mutex& WriterLockOf(const fs::path& file) {
  static std::mutex stripes[16];
  return stripes[std::hash<std::string>{}(file.lexically_normal().string()) % 16];
}

}  // namespace

ReadResult Read(const fs::path& file) {
  ReadResult r;
  FileReadResult read = ReadBoundedFile(file, kMaxBytes);
  switch (read.failure) {
    case FileReadFailure::None:
      r.status = ReadStatus::Read;
      r.text = std::move(*read.bytes);
      break;
    case FileReadFailure::Missing: r.status = ReadStatus::Missing; break;
    case FileReadFailure::TooLarge: r.status = ReadStatus::TooLarge; break;
    case FileReadFailure::Folder: r.error = ErrnoText(EISDIR); break;
    case FileReadFailure::NotRegular: r.error = "not a regular file"; break;
    case FileReadFailure::CannotOpen:
    case FileReadFailure::ReadFailed: r.error = ErrnoText(read.error); break;
  }
  return r;
}

fs::path TemporaryOf(const fs::path& file) { return file.string() + ".tmp"; }

bool WriteAtomically(const fs::path& file, std::string_view text, std::string& error) {
  const std::lock_guard turn(WriterLockOf(file));
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  const fs::path temp = TemporaryOf(file);
  const int fd = CreateTemporary(temp);
  if (fd < 0) {
    error = "cannot create " + temp.string() + ": " + ErrnoText(errno);
    return false;
  }
  // fchmod: the umask may have taken bits away, and a store holds tokens.
  const char* failedStep = nullptr;
  if (::fchmod(fd, 0600) != 0) failedStep = "set the mode of";
  else if (!WriteAll(fd, text)) failedStep = "write";
  else if (::fsync(fd) != 0) failedStep = "flush";
  int e = failedStep ? errno : 0;
  // close can report a failed write-back on some file systems: the data is then not known to be there.
  if (::close(fd) != 0 && !failedStep) {
    failedStep = "close";
    e = errno;
  }
  if (!failedStep && ::rename(temp.c_str(), file.c_str()) != 0) {
    failedStep = "rename";
    e = errno;
  }
  if (failedStep) {
    ::unlink(temp.c_str());
    error = std::string("cannot ") + failedStep + " " + temp.string() + ": " + ErrnoText(e);
    return false;
  }
  // Make the rename itself durable. Some file systems cannot flush a folder; that is no failure of ours.
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) {
    error = "cannot open " + folder.string() + " to flush it: " + ErrnoText(errno);
    return false;
  }
  const bool flushed = ::fsync(dir) == 0 || errno == EINVAL || errno == ENOTSUP;
  e = errno;
  ::close(dir);
  if (!flushed) {
    error = "cannot flush " + folder.string() + ": " + ErrnoText(e);
    return false;
  }
  return true;
}

fs::path KeepAside(const fs::path& file, std::string& error) {
  for (int n = 0; n < kMaxDamagedCopies; ++n) {
    fs::path aside = file.string() + ".damaged";
    if (n > 0) aside += "." + std::to_string(n);
    if (RenameNoReplace(file, aside)) return aside;
    if (errno != EEXIST) {
      error = ErrnoText(errno);
      return {};
    }
  }
  error = "every name up to .damaged." + std::to_string(kMaxDamagedCopies - 1) + " is taken";
  return {};
}

}  // namespace engine::prefs_file
