#pragma once
// The browser's per-run folders under the temporary folder: "storybook-browser-<owner pid>-XXXXXX". A crash
// or SIGKILL of the player leaves its folder behind; the next start removes the stale ones of ours.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace platform::devtools {

inline constexpr const char* kRunFolderPrefix = "storybook-browser-";

// A new run folder owned by this process; empty (and `error` set) when none could be made.
std::filesystem::path MakeRunFolder(const std::filesystem::path& parent, std::string* error);
// Running processes (zombies are gone) that have `folder` on their command line or in their environment.
// `processes` is the process table's folder; tests give one of their own.
std::vector<pid_t> ProcessesUsing(const std::filesystem::path& folder, const std::filesystem::path& processes = "/proc");
// Removes the folders of ours in `parent` whose owner has gone and that no process uses. Folders named
// without an owner (an older player's) count as stale once no process uses them and they are older than
// `unownedAge`. Returns how many were removed.
int RemoveStaleRunFolders(const std::filesystem::path& parent,
                          std::chrono::seconds unownedAge = std::chrono::seconds(600));

}  // namespace platform::devtools
