#pragma once
// The socket stream under each role's connections. It bounds a request head to kMaxHeadBytes and its
// body to kMaxBodyBytes (the library bounds neither for every request), and can be told to drop the connection: once dropped it writes nothing,
// so a handler can end its exchange without any response.
#include <httplib.h>

#include <array>
#include <cstddef>

namespace content_server {

inline constexpr size_t kMaxHeadBytes = 32 * 1024;
// Request bodies, chunk framing included; the library's payload limit misses chunked bodies.
inline constexpr size_t kMaxBodyBytes = 256 * 1024;

class ConnectionStream final : public httplib::Stream {
 public:
  ConnectionStream(socket_t sock, int readTimeoutMs, int writeTimeoutMs);

  // Called at the start of every request on the connection and once its head is read.
  void BeginRequest();
  void HeadDone() { inHead_ = false; }
  void Drop() { dropped_ = true; }
  bool dropped() const { return dropped_; }
  // A head or body ran past its bound: the rest of the input cannot be trusted to start a request.
  bool overflowed() const { return overflowed_; }
  bool HasBufferedInput() const { return begin_ < end_; }

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* ptr, size_t size) override;
  ssize_t write(const char* ptr, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override { return sock_; }

 private:
  socket_t sock_;
  int readTimeoutMs_;
  int writeTimeoutMs_;
  std::array<char, 4096> buffer_{};
  size_t begin_ = 0;
  size_t end_ = 0;
  bool inHead_ = true;
  size_t headBytes_ = 0;
  size_t bodyBytes_ = 0;
  bool dropped_ = false;
  bool overflowed_ = false;
};

// True when the socket has input within `timeoutMs`.
bool WaitReadable(socket_t sock, int timeoutMs);

}  // namespace content_server
