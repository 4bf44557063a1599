#include "tests/support/XServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "tests/support/TiedProcess.h"

namespace testing_support {
namespace {

using Clock = std::chrono::steady_clock;

bool OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string rest = path ? path : "";
  size_t start = 0;
  while (start <= rest.size()) {
    const size_t colon = rest.find(':', start);
    const std::string dir = rest.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return true;
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return false;
}

// Windows may go between listing and asking: their errors are expected, not fatal.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

Display* Dpy(void* c) { return static_cast<Display*>(c); }

std::string Property(Display* d, Window w, const char* name, Atom type) {
  Atom atom = XInternAtom(d, name, False), actual;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string out;
  if (XGetWindowProperty(d, w, atom, 0, 1024, False, type, &actual, &format, &count, &after, &data) == Success && data) {
    if (format == 8) out.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  return out;
}

std::vector<Window> Windows(Display* d, Window w, const char* name) {
  Atom atom = XInternAtom(d, name, False), actual;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<Window> out;
  if (XGetWindowProperty(d, w, atom, 0, 4096, False, XA_WINDOW, &actual, &format, &count, &after, &data) == Success &&
      data) {
    if (format == 32)
      for (unsigned long i = 0; i < count; ++i) out.push_back(reinterpret_cast<unsigned long*>(data)[i]);
    XFree(data);
  }
  return out;
}

}  // namespace

std::unique_ptr<XServer> XServer::Start(int width, int height) {
  if (!OnPath("Xvfb") || !OnPath("openbox")) return nullptr;
  std::unique_ptr<XServer> x(new XServer);
  int fds[2];
  if (pipe(fds) != 0) return nullptr;
  // Xvfb picks a free display itself and writes its number to fd 3: no race with another server.
  TiedOutput output;
  output.passFd = fds[1];
  x->xvfb_ = SpawnTied({"Xvfb", "-displayfd", "3", "-screen", "0",
                        std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp", "-noreset"},
                       {}, output);
  close(fds[1]);
  std::string number;
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  while (x->xvfb_ > 0 && Clock::now() < deadline && number.find('\n') == std::string::npos) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buffer[32];
    const ssize_t got = read(fds[0], buffer, sizeof buffer);
    if (got <= 0) break;
    number.append(buffer, static_cast<size_t>(got));
  }
  close(fds[0]);
  if (number.find('\n') == std::string::npos) return nullptr;
  x->display_ = ":" + number.substr(0, number.find('\n'));
  XSetErrorHandler(IgnoreErrors);
  x->connection_ = XOpenDisplay(x->display_.c_str());
  if (!x->connection_) return nullptr;
  x->wm_ = SpawnTied({"openbox", "--sm-disable"}, {"DISPLAY=" + x->display_});
  // Ready once the window manager has announced itself on the root window.
  Display* d = Dpy(x->connection_);
  while (Clock::now() < deadline) {
    if (!Windows(d, DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK").empty()) return x;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return nullptr;
}

XServer::~XServer() {
  if (connection_) XCloseDisplay(Dpy(connection_));
  EndTied(wm_);
  EndTied(xvfb_);
}

const std::string& XServer::display() const { return display_; }

std::vector<XWindow> XServer::TopLevelWindows() const {
  std::vector<XWindow> out;
  Display* d = Dpy(connection_);
  XSync(d, False);
  const Window root = DefaultRootWindow(d);
  for (Window w : Windows(d, root, "_NET_CLIENT_LIST")) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) continue;
    XWindow found{w, Property(d, w, "_NET_WM_NAME", XInternAtom(d, "UTF8_STRING", False)), "", 0, 0, a.width, a.height};
    if (found.title.empty()) found.title = Property(d, w, "WM_NAME", XA_STRING);
    XClassHint hint{};
    if (XGetClassHint(d, w, &hint)) {
      if (hint.res_class) found.wmClass = hint.res_class;
      XFree(hint.res_name);
      XFree(hint.res_class);
    }
    Window child;
    XTranslateCoordinates(d, w, root, 0, 0, &found.x, &found.y, &child);
    out.push_back(std::move(found));
  }
  return out;
}

bool XServer::Run(const std::vector<std::string>& argv) const {
  const pid_t pid = SpawnTied(argv, {"DISPLAY=" + display_});
  if (pid <= 0) return false;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void XServer::Key(const std::string& keysym) const { Run({"xdotool", "key", "--clearmodifiers", keysym}); }

void XServer::Click(int x, int y) const {
  Run({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"});
}

bool XServer::Screenshot(const std::string& pngPath) const {
  return Run({"import", "-window", "root", pngPath});
}

}  // namespace testing_support
