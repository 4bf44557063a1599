#include "server/RoleServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "server/ConnectionStream.h"

namespace content_server {
namespace {

constexpr int kListenBacklog = 128;
constexpr size_t kThreads = 64;
constexpr int kSliceMs = 100;  // keep-alive waits notice a stop within this

struct Connection {
  ConnectionStream* stream = nullptr;
  Drop drop = Drop::None;
};
thread_local Connection* current = nullptr;

void CloseQuietly(socket_t sock, int drainMs) {
  ::shutdown(sock, SHUT_WR);
  // Unread input at close() would turn our FIN into a reset; read what the peer still sends, briefly.
  char buf[4096];
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(drainMs);
  size_t drained = 0;
  while (drained < 256 * 1024 && std::chrono::steady_clock::now() < until) {
    if (!WaitReadable(sock, kSliceMs)) continue;
    const ssize_t n = ::recv(sock, buf, sizeof buf, 0);
    if (n <= 0) break;
    drained += static_cast<size_t>(n);
  }
  ::close(sock);
}

}  // namespace

RoleServer::RoleServer() {
  new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
  set_keep_alive_max_count(100);
  set_keep_alive_timeout(5);
  set_read_timeout(5);
  set_write_timeout(5);
  set_payload_max_length(kMaxBodyBytes);
}

int RoleServer::BindLoopback(int port) {
  int bound = -1;
  if (port == 0) {
    bound = bind_to_any_port("127.0.0.1");
  } else if (bind_to_port("127.0.0.1", port)) {
    bound = port;
  }
  // The library listens with a backlog of 5; bursts of connections then wait for SYN retries.
  if (bound > 0) ::listen(svr_sock_, kListenBacklog);
  return bound;
}

void RoleServer::DropCurrentConnection(Drop how) {
  if (!current || how == Drop::None) return;
  current->drop = how;
  current->stream->Drop();
}

bool RoleServer::process_and_close_socket(socket_t sock) {
  const int readMs = static_cast<int>(read_timeout_sec_ * 1000 + read_timeout_usec_ / 1000);
  const int writeMs = static_cast<int>(write_timeout_sec_ * 1000 + write_timeout_usec_ / 1000);
  ConnectionStream stream(sock, readMs, writeMs);
  Connection connection{&stream, Drop::None};
  current = &connection;

  bool ok = true;
  for (size_t left = keep_alive_max_count_; left > 0 && svr_sock_ != INVALID_SOCKET; --left) {
    bool readable = stream.HasBufferedInput();
    for (time_t waited = 0; !readable && waited < keep_alive_timeout_sec_ * 1000 && svr_sock_ != INVALID_SOCKET;
         waited += kSliceMs)
      readable = WaitReadable(sock, kSliceMs);
    if (!readable) break;
    stream.BeginRequest();
    bool clientClosed = false;
    ok = process_request(stream, left == 1, clientClosed, [&stream](httplib::Request&) { stream.HeadDone(); });
    if (!ok || clientClosed || stream.dropped() || stream.overflowed()) break;
  }
  current = nullptr;

  if (connection.drop == Drop::Reset) {
    const linger abortive{1, 0};  // close() then sends RST instead of FIN
    ::setsockopt(sock, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
    ::close(sock);
  } else if (connection.drop == Drop::Close || stream.overflowed()) {
    CloseQuietly(sock, 500);
  } else {
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
  }
  return ok;
}

}  // namespace content_server
