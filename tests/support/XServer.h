#pragma once
// A private X display for the window tests: Xvfb with a window manager, both tied to the test (their own
// process group and a parent-death signal), so they end with it whatever happens.
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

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
  // The whole screen as a PNG; false when no picture could be taken.
  bool Screenshot(const std::string& pngPath) const;

 private:
  XServer() = default;
  bool Run(const std::vector<std::string>& argv) const;

  std::string display_;
  pid_t xvfb_ = -1, wm_ = -1;
  void* connection_ = nullptr;  // the Display*, kept out of this header
};

}  // namespace testing_support
