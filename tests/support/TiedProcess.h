#pragma once
// A child process for a test that cannot outlive it: its own process group (so what it starts goes with it)
// and a parent-death signal, so even a test that aborts or is killed takes it along.
#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

struct TiedOutput {
  std::string stdoutPath = "/dev/null";
  std::string stderrPath;                 // empty: the same file as stdout
  int passFd = -1;                        // kept open in the child as fd 3 (-1: none)
};

// Starts `argv[0]` (looked up on PATH) with the environment plus `extraEnv` ("NAME=value"); -1 when it cannot.
pid_t SpawnTied(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {},
                const TiedOutput& output = {});
// Kills the child's whole group and reaps the child.
void EndTied(pid_t pid);

}  // namespace testing_support
