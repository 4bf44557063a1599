/*
 * Makes a run folder whose name carries this process's pid, and later clears away folders whose
 * owners are gone. The sweep reads the pid back out of each name, tests whether that process still
 * exists, then searches the process table for anyone still using the folder. Every doubtful case,
 * such as an unreadable time or a living owner, leaves the folder in place. Nothing is kept
 * between calls: names, modification times and /proc carry all the state.
 */
#include "platform/devtools/RunFolders.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"

namespace platform::devtools {
namespace {

// The owner's pid from a folder's name; 0 when the name carries none (an older player's folder).
pid_t Owner(const std::string& name) {
  // The caller must have checked the prefix already, since substr throws on a name shorter than
  // it. For "storybook-browser-4321-Ab12Cd" the rest is "4321-Ab12Cd", the dash is at 4 and the
  // pid is 4321.
  const std::string rest = name.substr(std::string(kRunFolderPrefix).size());
  const size_t dash = rest.find('-');
  if (dash == std::string::npos || dash == 0 || dash > 10) return 0;
  const std::string digits = rest.substr(0, dash);
  if (digits.find_first_not_of("0123456789") != std::string::npos) return 0;
  const long pid = std::strtol(digits.c_str(), nullptr, 10);
  return pid > 0 && pid < (1L << 30) ? static_cast<pid_t>(pid) : 0;
}

// Signal 0 delivers nothing and only tests that the pid exists. EPERM means it exists but belongs
// to another user, so it counts as alive.
bool Alive(pid_t pid) { return kill(pid, 0) == 0 || errno == EPERM; }

// A file of /proc, up to `limit` bytes; what was read before an error (a process that ended meanwhile
// fails its reads with ESRCH, which a standard stream turns into an exception).
std::string ReadProcFile(const std::filesystem::path& file, size_t limit) {
  std::string text;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buffer[4096];
  while (text.size() < limit) {
    // The request shrinks to the room left, so the text never grows past `limit`.
    const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, limit - text.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return text;
}

// Command lines and environments hold a folder's path near their start; larger ones are cut here.
constexpr size_t kMaxProcFileBytes = 1 << 20;

}  // namespace

std::filesystem::path MakeRunFolder(const std::filesystem::path& parent, std::string* error) {
  std::string pattern = (parent / (kRunFolderPrefix + std::to_string(getpid()) + "-XXXXXX")).string();
  // mkdtemp replaces the X's in place, so it needs the string's own writable buffer, which then
  // holds the real path.
  if (!mkdtemp(pattern.data())) {
    if (error) *error = std::string("cannot make a temporary folder: ") + std::strerror(errno);
    return {};
  }
  return pattern;
}

std::vector<pid_t> ProcessesUsing(const std::filesystem::path& folder, const std::filesystem::path& processes) {
  std::vector<pid_t> found;
  // The closing slash keeps a folder from matching another whose name merely begins with the same
  // characters.
  const std::string needle = folder.string() + "/";
  std::error_code ec;
  for (std::filesystem::directory_iterator it(processes, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string stat = ReadProcFile(it->path() / "stat", 4096);
    // The process name sits in parentheses and may itself contain ')', so the last one is sought;
    // the state letter follows after one space. An empty read, from a process that just ended, is
    // skipped below.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size()) continue;
    const char state = stat[close + 2];
    if (state == 'Z' || state == 'X') continue;
    bool ours = false;
    for (const char* file : {"cmdline", "environ"})
      ours = ours || ReadProcFile(it->path() / file, kMaxProcFileBytes).find(needle) != std::string::npos;
    if (ours) found.push_back(static_cast<pid_t>(std::stol(name)));
  }
  return found;
}

int RemoveStaleRunFolders(const std::filesystem::path& parent, std::chrono::seconds unownedAge) {
  int removed = 0;
  std::error_code ec;
  const auto now = std::filesystem::file_time_type::clock::now();
  for (std::filesystem::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code typeError;
    // Only real folders of ours: never a link, never another program's.
    if (!name.starts_with(kRunFolderPrefix) || !it->is_directory(typeError) || it->is_symlink(typeError)) continue;
    const pid_t owner = Owner(name);
    if (owner == getpid()) continue;
    if (owner > 0 && Alive(owner)) continue;
    if (owner == 0) {
      std::error_code timeError;
      const auto modified = std::filesystem::last_write_time(it->path(), timeError);
      // With the default of 600 seconds, a folder changed 599 seconds ago stays.
      if (timeError || now - modified < unownedAge) continue;
    }
    // A browser can outlive the player that started it, so a dead owner alone is not enough.
    if (!ProcessesUsing(it->path()).empty()) continue;
    std::error_code removeError;
    // A failed removal, even one that deleted part of the folder, is not counted.
    if (std::filesystem::remove_all(it->path(), removeError) != static_cast<std::uintmax_t>(-1) && !removeError) ++removed;
  }
  if (removed > 0)
    engine::Debug::Log("Browser: removed " + std::to_string(removed) + " run folders left by earlier runs");
  return removed;
}

}  // namespace platform::devtools
