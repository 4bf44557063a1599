/*
 * Runs an X server and a window manager as child processes and reads the screen's windows through
 * one Xlib connection. Start goes in a fixed order: Xvfb reports its display number through a
 * pipe, the connection opens on that display, then openbox is started and polled for. Keys, clicks
 * and screenshots instead run a short-lived program with DISPLAY set. When a step fails, Start
 * returns nullptr, and destroying the partly filled Impl ends what was already running.
 */
#include "tests/support/XServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

namespace testing_support {
namespace {

// An empty result means not found. Empty PATH entries, as in /a::/b, are skipped.
std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (std::size_t start = 0; start <= dirs.size();) {
    const std::size_t end = dirs.find(':', start);
    const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!dir.empty()) {
      const std::string candidate = dir + "/" + name;
      if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return {};
}

// The outcome is text: the exit status in digits, so "0" is success, or "-1" when the program has
// not ended after 10 s.
std::string Run(const std::vector<std::string>& argv, const std::string& display) {
  const int pid = SpawnTied(argv, {"DISPLAY=" + display});
  return pid < 0 ? "cannot start" : std::to_string(WaitChild(pid, 10000));
}

}  // namespace

// Polls with WNOHANG, since waitpid has no timeout of its own. Death by a signal comes back as 128
// plus its number, so SIGKILL (9) gives 137; -1 stands for a timeout and for a failed waitpid
// alike.
int WaitChild(int pid, int timeoutMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (done < 0) return -1;
    if (std::chrono::steady_clock::now() >= until) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// The pid must lead its own group, as SpawnTied arranges, because the signals go to -pid. A child
// that was never started (-1) returns before any signal is sent.
int EndChild(int pid, int graceMs) {
  if (pid <= 0) return -1;
  ::kill(-pid, SIGTERM);
  int status = WaitChild(pid, graceMs);
  if (status == -1) {
    ::kill(-pid, SIGKILL);
    status = WaitChild(pid, 5000);
  }
  ::kill(-pid, SIGKILL);  // anything the child left in its group
  return status;
}

// Teardown order matters: the connection closes while its server still runs, and the window
// manager ends before the server it depends on.
struct XServer::Impl {
  int xvfb = -1, wm = -1;
  Display* x = nullptr;
  std::string xdotool;
  ~Impl() {
    if (x) XCloseDisplay(x);
    EndChild(wm, 2000);
    EndChild(xvfb, 2000);
  }
};

std::unique_ptr<XServer> XServer::Start(int width, int height) {
  const std::string xvfb = FindProgram("Xvfb"), openbox = FindProgram("openbox");
  if (xvfb.empty() || openbox.empty()) {
    std::fprintf(stderr, "XServer: no Xvfb or openbox on PATH\n");
    return nullptr;
  }
  std::unique_ptr<XServer> server(new XServer());
  server->impl_ = std::make_unique<Impl>();
  Impl& impl = *server->impl_;
  impl.xdotool = FindProgram("xdotool");
  // Xvfb picks a free display itself and writes its number to the pipe: no race with other servers.
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return nullptr;
  // passFd puts the pipe's write end at fd 3 in the child, the number given to -displayfd.
  impl.xvfb = SpawnTied({xvfb, "-displayfd", "3", "-screen", "0",
                         std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp", "-noreset"},
                        {}, TiedOutput{.passFd = fds[1]});
  ::close(fds[1]);
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  // Reads byte by byte up to the newline, so "99\n" gives display ":99". If Xvfb exits early, read
  // returns 0, because this process has closed its own write end. The 15 s limit applies to each
  // byte.
  while (::poll(&p, 1, 15000) > 0) {
    char c = 0;
    if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  ::close(fds[0]);
  if (number.empty() || impl.xvfb < 0) {
    std::fprintf(stderr, "XServer: Xvfb did not start\n");
    return nullptr;
  }
  server->display_ = ":" + number;
  impl.x = XOpenDisplay(server->display_.c_str());
  if (!impl.x) return nullptr;
  impl.wm = SpawnTied({openbox}, {"DISPLAY=" + server->display_});
  // Ready once it has claimed the screen (EWMH's check window).
  const Atom check = XInternAtom(impl.x, "_NET_SUPPORTING_WM_CHECK", False);
  for (int i = 0; i < 300; ++i) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(impl.x, DefaultRootWindow(impl.x), check, 0, 1, False, XA_WINDOW, &type, &format,
                                          &count, &after, &data) == Success && count == 1;
    if (data) XFree(data);
    if (found) return server;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  std::fprintf(stderr, "XServer: the window manager did not start\n");
  return nullptr;
}

XServer::~XServer() = default;

const std::string& XServer::display() const { return display_; }

std::vector<XWindow> XServer::TopLevelWindows() const {
  std::vector<XWindow> windows;
  Display* x = impl_->x;
  const Window root = DefaultRootWindow(x);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom clients = XInternAtom(x, "_NET_CLIENT_LIST", False);
  if (XGetWindowProperty(x, root, clients, 0, 4096, False, XA_WINDOW, &type, &format, &count, &after, &data) != Success)
    return windows;
  // Xlib returns 32-bit properties as an array of longs, 8 bytes each on 64-bit Linux, so a 32-bit
  // element type would misread the ids.
  const auto* ids = reinterpret_cast<const unsigned long*>(data);
  const Atom netName = XInternAtom(x, "_NET_WM_NAME", False), utf8 = XInternAtom(x, "UTF8_STRING", False);
  for (unsigned long i = 0; i < count; ++i) {
    const Window w = ids[i];
    XWindowAttributes a{};
    if (!XGetWindowAttributes(x, w, &a) || a.map_state != IsViewable) continue;
    XWindow out{w, {}, {}, 0, 0, a.width, a.height};
    Window child = 0;
    // The attributes' x and y are relative to the parent, which is the frame once the window
    // manager has reparented the window; translating (0, 0) gives the inside corner on screen.
    XTranslateCoordinates(x, w, root, 0, 0, &out.x, &out.y, &child);
    unsigned char* name = nullptr;
    unsigned long n = 0;
    if (XGetWindowProperty(x, w, netName, 0, 1024, False, utf8, &type, &format, &n, &after, &name) == Success && name)
      out.title.assign(reinterpret_cast<const char*>(name), n);
    if (name) XFree(name);
    if (out.title.empty()) {
      char* plain = nullptr;
      if (XFetchName(x, w, &plain) && plain) out.title = plain;
      if (plain) XFree(plain);
    }
    XClassHint hint{};
    if (XGetClassHint(x, w, &hint)) {
      if (hint.res_class) out.wmClass = hint.res_class;
      if (hint.res_name) XFree(hint.res_name);
      if (hint.res_class) XFree(hint.res_class);
    }
    windows.push_back(std::move(out));
  }
  if (data) XFree(data);
  return windows;
}

void XServer::Key(const std::string& keysym) const {
  // Without xdotool the key is silently dropped. Run waits for xdotool to end, not for the window
  // to react.
  if (!impl_->xdotool.empty()) Run({impl_->xdotool, "key", "--clearmodifiers", keysym}, display_);
}

void XServer::Click(int x, int y) const {
  if (!impl_->xdotool.empty())
    Run({impl_->xdotool, "mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"}, display_);
}

bool XServer::Screenshot(const std::string& pngPath) const {
  const std::string import = FindProgram("import");
  // A missing program, a timeout and a nonzero status all give false.
  return !import.empty() && Run({import, "-window", "root", pngPath}, display_) == "0";
}

}  // namespace testing_support
