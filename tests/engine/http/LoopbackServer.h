#pragma once
// HTTP servers on 127.0.0.1 (a free port) for transport tests and benchmarks.
//
// LoopbackServer routes:
//   /ok                 200 "hello"
//   /status/<code>      <code> with body "body of <code>"
//   /delay/<ms>         200 "late" after <ms> milliseconds (cut short when the server stops)
//   /echo               200; the body lists "method: M", one "header Name: value" line per request header
//                       and "body: <raw body>" (GET and POST)
//   /bytes/<n>          200 with <n> bytes of 'x' and a Content-Length
//   /chunked/<n>        200 with <n> bytes of 'x', chunked (no Content-Length)
//   /gzip/<MiB>         200, <MiB> MiB of zero bytes gzip-compressed on the wire (Content-Encoding: gzip)
//   /redirect/<code>    <code> with "Location: <to>" from the query's "to" (GET and POST)
//   /hops/<n>           302 to /hops/<n - 1>; /hops/0 is 200 "arrived"
//   /content/<name>     200 with what SetContent stored under <name> (404 when nothing is)
// ClosingServer reads each request head and closes the connection without answering.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>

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
  // Thread-safe; served under /content/<name>.
  void SetContent(const std::string& name, std::string body, std::string contentType);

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
  std::mutex contentMutex_;
  std::unordered_map<std::string, std::pair<std::string, std::string>> content_;  // name -> body, type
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
