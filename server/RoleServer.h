#pragma once
// One role's HTTP server on 127.0.0.1. It runs each connection itself (on the library's request parsing
// and routing) so that a handler can end an exchange without any response, as a plain close or a reset.
#include <httplib.h>

#include "server/Faults.h"

namespace content_server {

class RoleServer : public httplib::Server {
 public:
  RoleServer();

  // Binds 127.0.0.1:`port` (0: a free port) with a listen backlog of 128; the port, or -1.
  int BindLoopback(int port);

  // From inside a handler: no response goes out, the connection closes as `how` says.
  static void DropCurrentConnection(Drop how);

 private:
  bool process_and_close_socket(socket_t sock) override;
};

}  // namespace content_server
