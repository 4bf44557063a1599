/*
 * The tour is run twice over: inside the test process, where its log can be read, and as the built
 * executable, where only the exit status is seen. Status 0 means the end was reached, 1 that time
 * ran out and 2 that the command line was wrong.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "app/Tour.h"
#include "engine/core/Log.h"
#include "tests/support/EngineTest.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {

using testing_support::TempFolder;

TEST(Tour, ReachesItsEndWithinTheTimeLimit) {
  TempFolder data;
  engine::LogCapture log;
  EXPECT_TRUE(RunTour({data.path(), 30.0, false}));
  EXPECT_TRUE(log.Contains("on the second page; the end"));
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
}

TEST(Tour, RunningOutOfTimeIsAFailureWithALogLine) {
  TempFolder data;
  engine::LogCapture log;
  EXPECT_FALSE(RunTour({data.path(), 1.0, false}));
  EXPECT_FALSE(log.Contains("the end"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "did not reach its end within 1"));
}

// Runs the executable and returns its exit status, or -1 when it did not exit normally.
int RunStorybook(std::vector<std::string> args) {
  args.insert(args.begin(), STORYBOOK_EXE);
  // The pointers lead into the strings of args, so args must not change after this loop.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn returns an error number directly and not -1.
  if (posix_spawn(&pid, STORYBOOK_EXE, nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct ExitCase {
  const char* name;
  std::vector<std::string> args;  // the data folder comes last
  int status;
};

TEST(StorybookExecutable, ExitStatusTellsWhetherTheTourReachedItsEnd) {
  const ExitCase cases[] = {
      {"finished", {}, 0},
      {"out of time", {"--time-limit", "1"}, 1},
      {"time limit not a number", {"--time-limit", "soon"}, 2},
      {"time limit too large", {"--time-limit", "1e9"}, 2},
      {"time limit missing", {"--time-limit"}, 2},
      {"unknown option", {"--fast"}, 2},
  };
  for (const ExitCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder data;
    std::vector<std::string> args = c.args;
    // Without this exception the folder would be taken as the value of --time-limit.
    if (c.args != std::vector<std::string>{"--time-limit"}) args.push_back(data.path().string());
    EXPECT_EQ(RunStorybook(args), c.status);
  }
}

}  // namespace
