/*
 * Runs small HTTP servers inside the test process, one that answers by route and one that hangs up
 * without a reply. Each constructor binds a free loopback port, starts a thread for the accept
 * loop and returns only once the loop is running, so an address can be used straight away.
 * Handlers run on worker threads and share atomic counters, the stop flag and the stored content
 * with the test thread. Destruction stops the accept loop and joins its thread before the server
 * object goes away.
 */
#include "tests/engine/http/LoopbackServer.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace testing_support {
namespace {

// The library's listen backlog of 5 makes bursts of connections wait for SYN retries; listen again wider.
void WidenBacklog(int sock) { ::listen(sock, 256); }

// `mib` MiB of zero bytes as one gzip member: about a thousandth of the size on the wire.
std::string GzipZeros(size_t mib) {
  httplib::detail::gzip_compressor gzip;
  const std::string block(1 << 20, '\0');
  std::string out;
  // One compressor sees all blocks and is told to finish only at the last one, which is what makes
  // the output a single gzip member: for 33 the flag is true at i = 32. Only one block of plain
  // data is held in memory, whatever the total.
  for (size_t i = 0; i < mib; ++i)
    gzip.compress(block.data(), block.size(), i + 1 == mib, [&](const char* data, size_t n) {
      out.append(data, n);
      return true;
    });
  return out;
}

// Polls once per millisecond, up to 5000 times, so a server that does not start fails the test
// after roughly five seconds instead of hanging it.
void WaitUntilRunning(const httplib::Server& s) {
  for (int i = 0; i < 5000 && !s.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (!s.is_running()) throw std::runtime_error("loopback server did not start");
}

}  // namespace

// Derives from the library's server to reach its protected listening socket, which has to be
// widened after binding and before the accept loop starts.
class LoopbackServer::Impl : public httplib::Server {
 public:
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
  // Replaces the library's whole handling of a connection, so no request is parsed or routed here,
  // and closing the socket becomes this method's duty.
  bool process_and_close_socket(socket_t sock) override {
    // Read until the end of the request head (or the peer gives up), then close without a word.
    std::string head;
    char buf[1024];
    // Searches all the text gathered so far, because the blank line that ends the head may be
    // split between two reads. A result of 0 means the peer closed, a negative one an error; both
    // end the loop.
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
  // A handler holds its worker until it returns, so this number limits how many /delay requests
  // can wait together. The count is captured by value because the library calls the factory later,
  // after the constructor's argument is gone.
  s.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  // Runs ahead of routing and counts every request, including those no route matches; returning
  // Unhandled lets normal routing go on.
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
      std::unique_lock lock(mutex_);
      // The wait releases the mutex, so many delayed requests can wait at once. The predicate
      // ignores stray wake-ups and ends the wait early when the server is being destroyed.
      stopping_.wait_for(lock, ms, [this] { return stopped_; });
    }
    res.set_content("late", "text/plain");
    ++handled_;
  });
  const auto echo = [this](const httplib::Request& req, httplib::Response& res) {
    std::string out = "method: " + req.method + "\n";
    for (const auto& [name, value] : req.headers) out += "header " + name + ": " + value + "\n";
    // The body goes last and without a line break after it, so tests can compare the end of the
    // text exactly.
    out += "body: " + req.body;
    res.set_content(out, "text/plain");
    ++handled_;
  };
  s.Get("/echo", echo);
  s.Post("/echo", echo);
  s.Get(R"(/bytes/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
    res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "application/octet-stream");
    ++handled_;
  });
  s.Get(R"(/chunked/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
    const size_t total = std::stoul(req.matches[1]);
    // The library calls this again until done() is called, and sent carries the progress between
    // calls. For 100001 bytes the first call writes 65536 and the second 34465, then finishes. For
    // 0 bytes nothing is written and the first call finishes.
    res.set_chunked_content_provider("application/octet-stream", [total, sent = size_t{0}](
                                                                     size_t, httplib::DataSink& sink) mutable {
      const std::string piece(std::min<size_t>(total - sent, 64 * 1024), 'x');
      if (!piece.empty()) sink.write(piece.data(), piece.size());
      sent += piece.size();
      if (sent == total) sink.done();
      return true;
    });
    // Counted before the body goes out, since the provider runs only after this handler has
    // returned.
    ++handled_;
  });
  s.Get(R"(/gzip/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
    // Not a compressible type, so the library does not compress it a second time.
    res.set_content(GzipZeros(std::stoul(req.matches[1])), "application/octet-stream");
    res.set_header("Content-Encoding", "gzip");
    ++handled_;
  });
  const auto redirect = [this](const httplib::Request& req, httplib::Response& res) {
    res.status = std::stoi(req.matches[1]);
    res.set_header("Location", req.get_param_value("to"));
    res.set_content("moved", "text/plain");
    ++handled_;
  };
  s.Get(R"(/redirect/(\d+))", redirect);
  s.Get(R"(/hops/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
    const int left = std::stoi(req.matches[1]);
    // /hops/2 leads to /hops/1 and then /hops/0: two redirects, three requests.
    if (left == 0) {
      res.set_content("arrived", "text/plain");
    } else {
      res.status = 302;
      res.set_header("Location", "/hops/" + std::to_string(left - 1));
    }
    ++handled_;
  });
  s.Post(R"(/redirect/(\d+))", redirect);
  s.Get(R"(/content/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
    // Held while the body is copied into the response, so a SetContent call at the same moment
    // cannot change the entry halfway. It is a separate mutex from the one /delay waits on.
    std::lock_guard lock(contentMutex_);
    auto it = content_.find(req.matches[1]);
    if (it == content_.end()) {
      res.status = 404;
    } else {
      res.set_content(it->second.first, it->second.second.c_str());
    }
    ++handled_;
  });

  port_ = s.Bind();
  if (port_ <= 0) throw std::runtime_error("cannot bind a loopback port");
  // The reference is to the object owned by server_, not to anything local to the constructor, so
  // it stays valid until the destructor has joined the thread.
  thread_ = std::thread([&s] { s.listen_after_bind(); });
  WaitUntilRunning(s);
}

// Wakes the delayed handlers before stopping: otherwise the shutdown would have to sit out their
// remaining time, up to a minute for /delay/60000.
LoopbackServer::~LoopbackServer() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex so that a handler which has just found the flag false cannot miss the
    // notification before it starts to wait.
    stopped_ = true;
  }
  stopping_.notify_all();
  server_->stop();
  thread_.join();
}

void LoopbackServer::SetContent(const std::string& name, std::string body, std::string contentType) {
  std::lock_guard lock(contentMutex_);
  // Storing under a name already in use replaces both the body and the type.
  content_[name] = {std::move(body), std::move(contentType)};
}

std::string LoopbackServer::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

// Registers no routes, because connections are closed before any routing takes place.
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
  // Port 0 asks the system to choose a free port; getsockname then reads back which one it was.
  addr.sin_port = 0;
  ::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(sock);  // never listened on: connecting now is refused
  // The address holds the port in network byte order, so it is converted before use in a URL.
  return ntohs(addr.sin_port);
}

}  // namespace testing_support
