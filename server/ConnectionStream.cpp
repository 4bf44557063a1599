/*
 * Carries one connection's bytes between the library and its socket, with a timeout on each wait.
 * Input passes through a small buffer that is refilled when it is empty, and the bytes handed out
 * are counted against the head or the body bound, whichever part is being read. BeginRequest and
 * HeadDone switch between the two. Once dropped, read and write return -1 without touching the
 * socket.
 */
#include "server/ConnectionStream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace content_server {
namespace {

// A hang-up or socket error counts as ready too, so the recv or send that follows reports it.
// Timeout and poll failure both give false.
bool Poll(socket_t sock, short events, int timeoutMs) {
  pollfd p{sock, events, 0};
  for (;;) {
    const int r = ::poll(&p, 1, timeoutMs);
    if (r < 0 && errno == EINTR) continue;
    return r > 0;
  }
}

void Describe(const sockaddr_storage& addr, std::string& ip, int& port) {
  char text[INET6_ADDRSTRLEN] = {};
  if (addr.ss_family == AF_INET) {
    const auto* a = reinterpret_cast<const sockaddr_in*>(&addr);
    ::inet_ntop(AF_INET, &a->sin_addr, text, sizeof text);
    port = ntohs(a->sin_port);
  } else if (addr.ss_family == AF_INET6) {
    const auto* a = reinterpret_cast<const sockaddr_in6*>(&addr);
    ::inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof text);
    port = ntohs(a->sin6_port);
  }
  ip = text;
}

}  // namespace

bool WaitReadable(socket_t sock, int timeoutMs) { return Poll(sock, POLLIN, timeoutMs); }

ConnectionStream::ConnectionStream(socket_t sock, int readTimeoutMs, int writeTimeoutMs)
    : sock_(sock), readTimeoutMs_(readTimeoutMs), writeTimeoutMs_(writeTimeoutMs) {}

// Bytes already buffered stay, since they may be the start of this request; overflowed_ stays too.
void ConnectionStream::BeginRequest() {
  inHead_ = true;
  headBytes_ = 0;
  bodyBytes_ = 0;
}

// Buffered bytes have left the socket, where poll no longer sees them.
bool ConnectionStream::is_readable() const { return HasBufferedInput() || Poll(sock_, POLLIN, readTimeoutMs_); }

bool ConnectionStream::is_writable() const { return !dropped_ && Poll(sock_, POLLOUT, writeTimeoutMs_); }

ssize_t ConnectionStream::read(char* ptr, size_t size) {
  if (dropped_) return -1;
  if (begin_ == end_) {
    if (!Poll(sock_, POLLIN, readTimeoutMs_)) return -1;
    ssize_t n;
    do {
      n = ::recv(sock_, buffer_.data(), buffer_.size(), 0);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return n;
    begin_ = 0;
    end_ = static_cast<size_t>(n);
  }
  size_t n = std::min(size, end_ - begin_);
  if (inHead_) {
    // An endless head is cut off here; the library then answers 400 and closes.
    if (headBytes_ >= kMaxHeadBytes) {
      overflowed_ = true;
      return -1;
    }
    // With 32000 head bytes handed out and 4096 buffered, a large read gets 32768 - 32000 = 768;
    // the rest stays buffered and the next head read fails.
    n = std::min(n, kMaxHeadBytes - headBytes_);
    headBytes_ += n;
  } else {
    if (bodyBytes_ >= kMaxBodyBytes) {
      overflowed_ = true;
      return -1;
    }
    n = std::min(n, kMaxBodyBytes - bodyBytes_);
    bodyBytes_ += n;
  }
  std::memcpy(ptr, buffer_.data() + begin_, n);
  begin_ += n;
  return static_cast<ssize_t>(n);
}

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
  if (dropped_) return -1;
  size_t done = 0;
  while (done < size) {
    if (!Poll(sock_, POLLOUT, writeTimeoutMs_)) return -1;
    // send may take part of the data, so the loop continues at ptr + done; MSG_NOSIGNAL turns a
    // closed peer into an error instead of SIGPIPE.
    const ssize_t n = ::send(sock_, ptr + done, size - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return -1;
    done += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(size);
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  // When the call fails, ip and port keep the caller's values.
  if (::getpeername(sock_, reinterpret_cast<sockaddr*>(&addr), &len) == 0) Describe(addr, ip, port);
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  if (::getsockname(sock_, reinterpret_cast<sockaddr*>(&addr), &len) == 0) Describe(addr, ip, port);
}

}  // namespace content_server
