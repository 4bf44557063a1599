#pragma once
// A browser process driven over its DevTools pipe (the child's fd 3 is its input, fd 4 its output; every
// message is JSON text ended by a NUL byte). A background thread does the pipe I/O; the main thread calls
// Pump() once a frame, which hands out replies and events. Every reply callback runs exactly once, from
// Pump() or from the destructor, never inside Call(), never under a lock. A browser that fails to start,
// crashes or sends garbage ends up closed: pending calls fail and the closed listeners run once. What the
// browser sends is bounded: each message, the queue of unread ones, and what one Pump() hands out. The
// browser is tied to this process (its own process group, killed when the thread that started it ends).
#include <sys/types.h>

#include <boost/json.hpp>
#include <condition_variable>
#include <deque>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::devtools {

struct LaunchOptions {
  std::filesystem::path executable;
  bool headless = true;
  bool muted = true;  // headless only
  std::vector<std::string> extraArguments;
  // A message longer than this (a screencast frame is some hundred kilobytes) ends the connection.
  std::size_t maxMessageBytes = 32u << 20;
  // Shutdown: how long Browser.close may take before the pipe is closed, and then before SIGKILL.
  int closeWaitMs = 3000;
  int pipeWaitMs = 1000;
  // Messages read but not yet handed out: past this many, events are dropped (one log line for each flood);
  // replies, which answer our own calls, are kept up to four times as many before the connection ends.
  std::size_t maxQueuedMessages = 4096;
  // What one Pump() hands out at most; the rest waits for the next frames.
  std::size_t maxMessagesPerPump = 512;
  int pumpBudgetMs = 8;
};

struct Reply {
  bool ok = false;
  boost::json::object result;  // when ok
  std::string error;           // when not
};

struct Event {
  std::string method;
  std::string sessionId;  // "" for the browser's own session
  boost::json::object params;
};

class DevToolsClient {
 public:
  using ReplyFn = std::function<void(const Reply&)>;
  using EventFn = std::function<void(const Event&)>;
  using ClosedFn = std::function<void(const std::string& why)>;

  // Starts the browser at once; a failed start shows as closed at the next Pump().
  explicit DevToolsClient(LaunchOptions options);
  // Browser.close, a bounded wait, then the pipe closed, then SIGKILL; the child and its process group are
  // gone and the per-run folder removed when this returns. Calls still owed are failed here.
  ~DevToolsClient();
  DevToolsClient(const DevToolsClient&) = delete;
  DevToolsClient& operator=(const DevToolsClient&) = delete;

  // Main thread.
  void Call(const std::string& method, boost::json::object params, const std::string& sessionId, ReplyFn done);
  // Event handlers and closed listeners; Unsubscribe takes the id either gave.
  int Subscribe(EventFn fn);
  void Unsubscribe(int id);
  int OnClosed(ClosedFn fn);
  void Pump();
  bool closed() const { return closed_; }
  bool pumping() const { return pumping_; }
  pid_t pid() const { return pid_; }
  // The per-run folder (home, profile, the browser's log); gone after the destructor.
  const std::filesystem::path& runFolder() const { return runFolder_; }
  // Wall-clock seconds from spawn to the first message seen (0 before any).
  double firstMessageSeconds() const;

  // Where the browser is: the setting when given, else `chromium` on PATH, else Debian's install folder.
  // Debian's /usr/bin/chromium is a wrapper script, so its real binary is preferred. Empty when none.
  static std::filesystem::path Find(const std::string& setting);

 private:
  struct Shared;  // what the I/O thread and the main thread both touch, under its mutex
  void Spawn();
  void IoLoop();
  void FailAll(const std::string& why);

  LaunchOptions options_;
  std::shared_ptr<Shared> shared_;
  std::thread io_;
  pid_t pid_ = -1;
  std::filesystem::path runFolder_;
  int toChild_ = -1, fromChild_ = -1, wake_ = -1;

  // Main thread only.
  int nextId_ = 1;
  std::map<int, ReplyFn> pending_;
  std::vector<std::pair<ReplyFn, Reply>> deferred_;
  std::deque<boost::json::object> backlog_;  // read, waiting for a later Pump's budget
  std::map<int, EventFn> subscribers_;
  std::map<int, ClosedFn> closedListeners_;
  int nextSubscriber_ = 1;
  bool closed_ = false;
  bool pumping_ = false;
  std::string closedWhy_;
};

}  // namespace platform::devtools
