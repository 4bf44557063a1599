#pragma once
// What every role answers: its routes, its files, the faults in force, the request log.
#include <httplib.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "server/Faults.h"
#include "server/RequestLog.h"
#include "server/Routes.h"
#include "server/StopSignal.h"
#include "server/Tokens.h"

namespace content_server {

struct RoleSite {
  std::string name;
  std::filesystem::path folder;  // canonical; empty when the content has no folder for the role
  RouteTable routes;
};

class Site {
 public:
  Site(std::vector<RoleSite> roles, FaultSet& faults, RequestLog& log, const StopSignal& stop);

  // Set once every role is bound, before any request is served.
  void SetBases(std::map<std::string, std::string, std::less<>> bases) { bases_ = std::move(bases); }
  const std::map<std::string, std::string, std::less<>>& bases() const { return bases_; }

  void Handle(size_t roleIndex, const httplib::Request& request, httplib::Response& response);

 private:
  struct Reply {
    int status = 404;
    std::string body = "not found\n";
    std::string contentType = "text/plain; charset=utf-8";
    bool ranges = false;  // a file served as it is: byte ranges make sense
  };
  Reply Respond(const RoleSite& role, const httplib::Request& request, const FieldList& query,
                const FieldList& form);
  Reply FromAnswer(const RoleSite& role, const Answer& answer, const httplib::Request& request,
                   const FieldList& query, const FieldList& form);
  Reply FromFile(const std::filesystem::path& file, const std::string& contentType,
                 const httplib::Request& request, const FieldList& query, const FieldList& form);

  std::vector<RoleSite> roles_;
  FaultSet& faults_;
  RequestLog& log_;
  const StopSignal& stop_;
  Tokens tokens_;
  std::map<std::string, std::string, std::less<>> bases_;
};

}  // namespace content_server
