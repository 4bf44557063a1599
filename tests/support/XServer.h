#pragma once
// A virtual X display (Xvfb) with a window manager (openbox) for tests of the app's window, and what a test
// needs of it: the windows on screen, keys and clicks. Both processes end with the test: each leads its own
// process group, is killed with it, and gets SIGKILL if the test process dies first.
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TiedProcess.h"

namespace testing_support {

// A window as its window manager shows it: x, y, width and height are its inside (without the title bar and
// frame), in screen pixels.
struct XWindow {
  unsigned long id;
  std::string title, wmClass;
  int x, y, width, height;
};

class XServer {  // Xvfb with a window manager; both end with the test (process group, parent-death signal)
 public:
  static std::unique_ptr<XServer> Start(int width, int height);  // nullptr when Xvfb is missing: the test skips
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  const std::string& display() const;            // ":N", free display number picked safely
  std::vector<XWindow> TopLevelWindows() const;  // mapped top-level windows
  void Key(const std::string& keysym) const;     // to the focused window
  void Click(int x, int y) const;
  // The whole screen as a PNG (ImageMagick's import); false when no picture could be taken.
  bool Screenshot(const std::string& pngPath) const;

 private:
  XServer() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string display_;
};

// Children are started with SpawnTied (tests/support/TiedProcess.h).
// Ends the child's process group (SIGTERM, then SIGKILL after `graceMs`) and reaps it; its exit status, or -1.
int EndChild(int pid, int graceMs = 5000);
// Waits up to `timeoutMs` for the child to exit by itself; its status, or -1 when it still runs.
int WaitChild(int pid, int timeoutMs);

}  // namespace testing_support
