#pragma once
// HTTP servers on 127.0.0.1 (a free port) for transport tests and benchmarks.
//
// LoopbackServer routes:
//   /ok                 200 "hello"
//   /status/<code>      <code> with body "body of <code>"
//   /delay/<ms>         200 "late" after <ms> milliseconds (cut short when the server stops)
//   /echo               200; the body lists "method: M", one "header Name: value" line per request header
//                       and "body: <raw body>" (GET and POST)
// ClosingServer reads each request head and closes the connection without answering.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace testing_support {

class LoopbackServer {
 public:
  explicit LoopbackServer(int workerThreads = 64);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }
  std::string Url(std::string_view path) const;
  // Requests whose handler has begun / run to the end.
  int received() const { return received_.load(); }
  int handled() const { return handled_.load(); }

 private:
  class Impl;
  std::unique_ptr<Impl> server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<int> received_{0};
  std::atomic<int> handled_{0};
  std::mutex mutex_;
  std::condition_variable stopping_;
  bool stopped_ = false;
};

class ClosingServer {
 public:
  ClosingServer();
  ~ClosingServer();
  ClosingServer(const ClosingServer&) = delete;
  ClosingServer& operator=(const ClosingServer&) = delete;

  std::string Url(std::string_view path) const;

 private:
  class Impl;
  std::unique_ptr<Impl> server_;
  std::thread thread_;
  int port_ = 0;
};

// A port on 127.0.0.1 with nothing listening (bound once, then released).
int UnusedLoopbackPort();

}  // namespace testing_support
