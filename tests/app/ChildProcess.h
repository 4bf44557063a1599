#pragma once
// Runs a program as a child process (no shell) with its standard output and error in files, for tests that
// drive the built storybook binary.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

class ChildProcess {
 public:
  // Starts `program` with `args`; output goes to files in `folder`.
  ChildProcess(const std::string& program, const std::vector<std::string>& args, const std::filesystem::path& folder);
  // Kills the child if it still runs.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The exit status, or nothing when it had not ended within `limit` (it is then killed) or died by a signal.
  std::optional<int> Wait(std::chrono::milliseconds limit = std::chrono::seconds(60));
  void Signal(int signal);
  bool started() const { return pid_ > 0; }

  std::string out() const;
  std::string err() const;

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  std::filesystem::path outFile_, errFile_;
};

std::string ReadWholeFile(const std::filesystem::path& file);

}  // namespace testing_support
