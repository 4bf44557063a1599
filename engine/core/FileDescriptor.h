#pragma once
// An open file descriptor closed when it goes out of scope; -1 holds none.
#include <unistd.h>

namespace engine {

struct FileDescriptor {
  explicit FileDescriptor(int descriptor = -1) : fd(descriptor) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }

  int fd;
};

}  // namespace engine
