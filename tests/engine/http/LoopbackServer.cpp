/*
 * Runs real HTTP servers on background threads, so a client can be tested over actual loopback
 * sockets. Construction binds a free port, starts the accepting thread and waits until the library
 * reports itself running; only then can a caller ask for a URL. Destruction stops the server
 * before joining its thread. In LoopbackServer, handler threads share two atomic counters, plus a
 * stop flag guarded by a mutex that cuts delayed answers short.
 */
#include "tests/engine/http/LoopbackServer.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace testing_support {
namespace {

// The library's listen backlog of 5 makes bursts of connections wait for SYN retries; listen again wider.
void WidenBacklog(int sock) { ::listen(sock, 256); }

// Polls up to 5000 times with a sleep of at least 1 ms, so a server that never starts fails after
// five seconds or more instead of hanging the test.
void WaitUntilRunning(const httplib::Server& s) {
  for (int i = 0; i < 5000 && !s.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (!s.is_running()) throw std::runtime_error("loopback server did not start");
}

}  // namespace

class LoopbackServer::Impl : public httplib::Server {
 public:
  // The subclass exists to reach svr_sock_, which is protected in the library. Binding must come
  // first, since it creates the socket; a result of zero or less means there is none to widen.
  int Bind() {
    const int port = bind_to_any_port("127.0.0.1");
    if (port > 0) WidenBacklog(svr_sock_);
    return port;
  }
};

class ClosingServer::Impl : public httplib::Server {
 public:
  int Bind() {
    const int port = bind_to_any_port("127.0.0.1");
    if (port > 0) WidenBacklog(svr_sock_);
    return port;
  }

 private:
  // The whole head is kept because the blank line that ends it may be split over two reads, one
  // ending in CR LF and the next starting with CR LF.
  bool process_and_close_socket(socket_t sock) override {
    // Read until the end of the request head (or the peer gives up), then close without a word.
    std::string head;
    char buf[1024];
    while (head.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = ::recv(sock, buf, sizeof buf, 0);
      if (n <= 0) break;
      head.append(buf, static_cast<size_t>(n));
    }
    ::close(sock);
    return true;
  }
};

LoopbackServer::LoopbackServer(int workerThreads) : server_(std::make_unique<Impl>()) {
  auto& s = *server_;
  const auto threads = static_cast<size_t>(workerThreads);
  // A delayed answer occupies its worker for the whole wait, so the thread count limits how many
  // can be pending at once. The library takes ownership of the pool.
  s.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  // Runs ahead of route matching, so a path without a route is counted too. Unhandled lets the
  // normal routing go on.
  s.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
    ++received_;
    return httplib::Server::HandlerResponse::Unhandled;
  });
  s.Get("/ok", [this](const httplib::Request&, httplib::Response& res) {
    res.set_content("hello", "text/plain");
    ++handled_;
  });
  s.Get(R"(/status/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
    const std::string code = req.matches[1];
    res.status = std::stoi(code);
    res.set_content("body of " + code, "text/plain");
    ++handled_;
  });
  s.Get(R"(/delay/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
    const auto ms = std::chrono::milliseconds(std::stoi(req.matches[1]));
    {
      // The predicate ignores spurious wakeups and returns at once if the stop flag was set before
      // the wait began.
      std::unique_lock lock(mutex_);
      stopping_.wait_for(lock, ms, [this] { return stopped_; });
    }
    res.set_content("late", "text/plain");
    ++handled_;
  });
  const auto echo = [this](const httplib::Request& req, httplib::Response& res) {
    std::string out = "method: " + req.method + "\n";
    for (const auto& [name, value] : req.headers) out += "header " + name + ": " + value + "\n";
    out += "body: " + req.body;
    res.set_content(out, "text/plain");
    ++handled_;
  };
  s.Get("/echo", echo);
  s.Post("/echo", echo);

  port_ = s.Bind();
  if (port_ <= 0) throw std::runtime_error("cannot bind a loopback port");
  thread_ = std::thread([&s] { s.listen_after_bind(); });
  WaitUntilRunning(s);
}

LoopbackServer::~LoopbackServer() {
  {
    // Setting the flag under the mutex keeps a handler from testing it, missing the notification
    // and then sleeping out its full delay.
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  stopping_.notify_all();
  // Comes after the wakeup, because the join below lasts until the running handlers have finished.
  server_->stop();
  thread_.join();
}

std::string LoopbackServer::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

ClosingServer::ClosingServer() : server_(std::make_unique<Impl>()) {
  port_ = server_->Bind();
  if (port_ <= 0) throw std::runtime_error("cannot bind a loopback port");
  thread_ = std::thread([s = server_.get()] { s->listen_after_bind(); });
  WaitUntilRunning(*server_);
}

ClosingServer::~ClosingServer() {
  server_->stop();
  thread_.join();
}

std::string ClosingServer::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

int UnusedLoopbackPort() {
  const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port, which getsockname then reads back.
  addr.sin_port = 0;
  ::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(sock);  // never listened on: connecting now is refused
  return ntohs(addr.sin_port);
}

}  // namespace testing_support
