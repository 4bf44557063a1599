/*
 * Starts a program in a process group of its own and ends it with SIGKILL. SpawnTied prepares
 * arguments, environment and output files, forks, and returns a pid that the caller must later
 * have reaped, by EndTied or another wait. The files opened here are close-on-exec, so the program
 * sees them only as 0, 1 and 2.
 */
#include "tests/support/TiedProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

extern char** environ;

namespace testing_support {

pid_t SpawnTied(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                const TiedOutput& output) {
  if (argv.empty()) return -1;
  // Everything the child needs is made before fork: after it only async-signal-safe calls are allowed.
  std::vector<std::string> args = argv, env;
  for (char** e = environ; e && *e; ++e) {
    bool replaced = false;
    // The compared length includes the '=', so X=1 compares two characters: it replaces X=0 and
    // leaves XY=0 alone.
    for (const std::string& x : extraEnv)
      if (std::strncmp(*e, x.c_str(), x.find('=') + 1) == 0) replaced = true;
    if (!replaced) env.emplace_back(*e);
  }
  for (const std::string& x : extraEnv) env.push_back(x);
  std::vector<char*> cargv, cenv;
  for (std::string& a : args) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  for (std::string& e : env) cenv.push_back(e.data());
  cenv.push_back(nullptr);
  const int out = open(output.stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int err = output.stderrPath.empty() ? -1 : open(output.stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (out < 0 || null < 0 || (!output.stderrPath.empty() && err < 0)) {
    for (int fd : {out, err, null})
      if (fd >= 0) close(fd);
    return -1;
  }
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);  // the parent went before the signal was armed
    // A signal mask survives fork and exec, so whatever the caller had blocked would stay blocked
    // in the program.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    dup2(null, 0);
    dup2(out, 1);
    dup2(err >= 0 ? err : out, 2);
    if (output.passFd >= 0) {
      // dup2 clears close-on-exec on the copy but does nothing when both numbers are equal, so an
      // fd already at 3 has its flag cleared by hand.
      if (output.passFd == 3) fcntl(3, F_SETFD, 0);
      else dup2(output.passFd, 3);
    }
    execvpe(cargv[0], cargv.data(), cenv.data());
    _exit(127);
  }
  for (int fd : {out, err, null})
    if (fd >= 0) close(fd);
  if (pid > 0) setpgid(pid, pid);  // also from this side, so a kill of the group never misses
  return pid;
}

void EndTied(pid_t pid) {
  // With pid 0 both kills would hit the caller's own group.
  if (pid <= 0) return;
  kill(-pid, SIGKILL);
  kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace testing_support
