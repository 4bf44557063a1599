#pragma once
// The real Chromium for the browser tests: found as the player finds it, one process per test, and a check
// that no process of it is left once it has shut down.
#include <gtest/gtest.h>

#include <dirent.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/devtools/SharedBrowser.h"
#include "tests/support/EngineTest.h"

namespace browser_test {

inline std::filesystem::path Chromium() { return platform::devtools::DevToolsClient::Find(""); }

inline std::shared_ptr<platform::devtools::SharedBrowser> RealBrowser() {
  platform::devtools::SharedBrowserOptions o;
  o.executable = Chromium();
  o.headless = true;
  return std::make_shared<platform::devtools::SharedBrowser>(std::move(o));
}

// Running processes (zombies are gone) whose command line or environment mentions `needle` (the run folder:
// every Chromium process and helper has it as its home), or that are in process group `group`.
inline int ProcessesOf(const std::string& needle, pid_t group) {
  int found = 0;
  DIR* proc = opendir("/proc");
  if (!proc) return -1;
  while (dirent* e = readdir(proc)) {
    const std::string name = e->d_name;
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    bool mine = false;
    for (const char* file : {"/cmdline", "/environ"}) {
      std::ifstream in("/proc/" + name + file, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      mine = mine || (!needle.empty() && text.str().find(needle) != std::string::npos);
    }
    std::ifstream stat("/proc/" + name + "/stat");
    std::string line;
    std::getline(stat, line);
    // Fields after the command's closing parenthesis: state, ppid, pgrp.
    if (const size_t close = line.rfind(')'); close != std::string::npos) {
      std::istringstream rest(line.substr(close + 2));
      char state;
      long ppid = 0, pgrp = 0;
      rest >> state >> ppid >> pgrp;
      if (state == 'Z' || state == 'X') continue;
      if (group > 0 && pgrp == group) mine = true;
    }
    found += mine;
  }
  closedir(proc);
  return found;
}

// Generous for a loaded two-core machine: Chromium alone takes about half a second to start.
inline constexpr double kRealSeconds = 60.0;

}  // namespace browser_test
