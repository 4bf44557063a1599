// The bounded whole-file read: each kind of failure is told apart, the bound holds for files and pipes, and
// a pipe is refused without waiting unless the caller takes pipes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/core/FileRead.h"

namespace {

namespace fs = std::filesystem;
using engine::FileKinds;
using engine::FileReadFailure;
using engine::ReadBoundedFile;

// Gives each test an empty folder of its own. The process id in its name keeps test programs
// running at the same time apart.
class FileRead : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("file-read-" + std::to_string(::getpid()));
    // An earlier run that was killed may have left a folder under the same process id.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path Write(const std::string& name, const std::string& bytes) {
    // The stream is a temporary that closes at the end of this statement, so the bytes are in the
    // file before its path is returned.
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
    return folder_ / name;
  }
  fs::path folder_;
};

TEST_F(FileRead, RegularFilesUpToTheBoundAndEveryFailureByItsKind) {
  const fs::path empty = Write("empty", "");
  const fs::path ten = Write("ten", std::string(10, 'x'));
  // The error field is the errno value when a system call failed. It stays 0 when the reader
  // itself turned the file down, as for a size over the bound or a folder.
  struct Case {
    fs::path file;
    size_t bound;
    FileReadFailure failure;
    int error;
  };
  const Case cases[] = {
      {empty, 0, FileReadFailure::None, 0},
      {ten, 10, FileReadFailure::None, 0},
      {ten, 9, FileReadFailure::TooLarge, 0},
      {folder_ / "none", 10, FileReadFailure::Missing, ENOENT},
      {ten / "below", 10, FileReadFailure::CannotOpen, ENOTDIR},
      {folder_, 10, FileReadFailure::Folder, 0},
  };
  // Accepting pipes must change nothing for regular files, missing files and folders, so each case
  // runs under both settings.
  for (FileKinds kinds : {FileKinds::RegularOnly, FileKinds::PipesToo})
    for (const Case& c : cases) {
      const engine::FileReadResult r = ReadBoundedFile(c.file, c.bound, kinds);
      EXPECT_EQ(r.failure, c.failure) << c.file << " bound " << c.bound;
      EXPECT_EQ(r.error, c.error) << c.file;
      // Bytes are present exactly when nothing failed. The empty file read with bound 0 therefore
      // gives an empty string, not a missing value.
      EXPECT_EQ(r.bytes.has_value(), c.failure == FileReadFailure::None) << c.file;
      if (r.bytes) {
        EXPECT_EQ(r.bytes->size(), fs::file_size(c.file));
      }
    }
}

TEST_F(FileRead, APipeIsRefusedAtOnceUnlessTakenAndThenReadToItsEndWithinTheBound) {
  ::signal(SIGPIPE, SIG_IGN);  // the refused writer below meets a closed pipe
  const fs::path fifo = folder_ / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(ReadBoundedFile(fifo, 100).failure, FileReadFailure::NotRegular) << "no writer, and no wait for one";

  // More than one growth of the read buffer, so the bound is met while the pipe still delivers.
  const std::string payload(200'000, 'p');
  // Opening for writing waits until the reader opens the pipe. A write may take only part of the
  // payload, hence the loop; once the reader has closed early, write fails and the loop ends.
  auto writeAll = [&] {
    const int w = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    for (size_t at = 0; w >= 0 && at < payload.size();) {
      const ssize_t n = ::write(w, payload.data() + at, payload.size() - at);
      if (n <= 0) break;
      at += static_cast<size_t>(n);
    }
    if (w >= 0) ::close(w);
  };
  // The bounds are 200000, which just fits the payload, and 199999, which is one byte short.
  for (const size_t bound : {payload.size(), payload.size() - 1}) {
    // The writer needs its own thread, because each side of a pipe waits for the other.
    std::thread writer(writeAll);
    const engine::FileReadResult r = ReadBoundedFile(fifo, bound, FileKinds::PipesToo);
    // Joined before the next round, so that a late writer cannot feed the following read.
    writer.join();
    if (bound == payload.size()) {
      EXPECT_EQ(r.bytes, payload);
    } else {
      EXPECT_EQ(r.failure, FileReadFailure::TooLarge);
      EXPECT_FALSE(r.bytes);
    }
  }
}

}  // namespace
