#pragma once
// Every role's server, started together and stopped together.
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/Faults.h"
#include "server/Options.h"
#include "server/RequestLog.h"
#include "server/RoleServer.h"
#include "server/Site.h"
#include "server/StopSignal.h"

namespace content_server {

class ContentServer {
 public:
  explicit ContentServer(Options options);
  ~ContentServer();
  ContentServer(const ContentServer&) = delete;
  ContentServer& operator=(const ContentServer&) = delete;

  // Reads the content's routes, the faults and opens the request log. False: bad input (exit 2).
  bool Prepare(std::string& error);
  // Binds and starts every role, then writes the roles-out file. False: exit 1.
  bool Start(std::string& error);
  void ReloadFaults() { faults_.RequestReload(); }
  void Stop();

  const std::map<std::string, std::string, std::less<>>& bases() const { return site_->bases(); }

 private:
  bool WriteRolesOut(std::string& error) const;

  Options options_;
  FaultSet faults_;
  RequestLog log_;
  StopSignal stop_;
  std::unique_ptr<Site> site_;
  std::vector<std::unique_ptr<RoleServer>> servers_;
  std::vector<std::thread> threads_;
};

}  // namespace content_server
