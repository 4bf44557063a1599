/*
 * Starts a program with its output sent to two files, polls for its end and reads the files back.
 * The constructor spawns the child and keeps its pid, and Wait or the destructor collects it. Once
 * Wait has done so, reaped_ makes later calls leave the pid alone. Text read before the child has
 * ended may be incomplete.
 */
#include "tests/app/ChildProcess.h"

#include "tests/support/TiedProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace testing_support {

std::string ReadWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::filesystem::path& folder)
    : outFile_(folder / "child.out"), errFile_(folder / "child.err") {
  // Tied to the test: its own process group and a parent-death signal, so an aborted test leaves no player.
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  TiedOutput output;
  output.stdoutPath = outFile_.string();
  output.stderrPath = errFile_.string();
  pid_ = SpawnTied(argv, {}, output);
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !reaped_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds limit) {
  if (pid_ <= 0 || reaped_) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (true) {
    // Asked before the clock is checked, so a limit of 0 still reports a child that has already
    // ended.
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) break;
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
      // The system may give a collected pid to another process, so nothing may signal it from here
      // on.
      reaped_ = true;
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  reaped_ = true;
  // Death by a signal leaves no exit status, so the caller gets the same empty result as after a
  // timeout.
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return std::nullopt;
}

void ChildProcess::Signal(int signal) {
  if (pid_ > 0 && !reaped_) ::kill(pid_, signal);
}

std::string ChildProcess::out() const { return ReadWholeFile(outFile_); }
std::string ChildProcess::err() const { return ReadWholeFile(errFile_); }

}  // namespace testing_support
