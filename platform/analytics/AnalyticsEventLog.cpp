#include "platform/analytics/AnalyticsEventLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/FileDescriptor.h"
#include "engine/core/Log.h"

namespace platform {
namespace {

// Whether the file's last byte ends a line (an empty file does).
bool EndsWithLineBreak(int fd, off_t size) {
  if (size == 0) return true;
  char last = 0;
  return ::pread(fd, &last, 1, size - 1) == 1 && last == '\n';
}

}  // namespace

AnalyticsEventLog::AnalyticsEventLog(std::filesystem::path file) : file_(std::move(file)) {}

void AnalyticsEventLog::Append(const std::string& jsonLine) {
  std::lock_guard lock(mutex_);
  const auto fail = [&] {
    if (!failing_)
      engine::Debug::LogError("Analytics: cannot write the event log " + file_.string() + ": " + std::strerror(errno));
    failing_ = true;
  };
  // Opened per event so a line is on disk as soon as it is written, even if the app dies right after.
  engine::FileDescriptor f{::open(file_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644)};
  struct stat st {};
  if (f.fd < 0 || ::fstat(f.fd, &st) != 0) return fail();
  // A line torn by an earlier failure or run is ended first, so this one stays whole and readable.
  std::string line = EndsWithLineBreak(f.fd, st.st_size) ? std::string() : std::string("\n");
  line += jsonLine;
  line += '\n';
  size_t written = 0;
  while (written < line.size()) {
    const ssize_t n = ::write(f.fd, line.data() + written, line.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  if (written < line.size()) {
    const int error = errno;
    // Whole or not at all: what part of the line got in is cut off again.
    if (written > 0 && ::ftruncate(f.fd, st.st_size) != 0)
      engine::Debug::LogError("Analytics: cannot cut a torn line off " + file_.string() + ": " + std::strerror(errno));
    errno = error ? error : ENOSPC;
    return fail();
  }
  const int closed = ::close(f.fd);
  f.fd = -1;
  if (closed != 0) return fail();
  failing_ = false;
}

}  // namespace platform
