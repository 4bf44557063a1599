/*
 * Runs one HTTP server per role on loopback, each with its own listening thread, around a single
 * shared Site. Prepare must succeed before Start, because Start uses the Site that Prepare builds.
 * Start binds all ports first, hands the resulting addresses to the Site, and then lets the
 * threads serve. Stop ends everything and also runs from the destructor, so a Start that failed
 * halfway is cleaned up there.
 */
#include "server/ContentServer.h"

#include <unistd.h>

#include <boost/json.hpp>
#include <chrono>
#include <fstream>
#include <system_error>

#include "server/Roles.h"

namespace content_server {
namespace fs = std::filesystem;

ContentServer::ContentServer(Options options) : options_(std::move(options)), faults_(options_.faults) {}

ContentServer::~ContentServer() { Stop(); }

bool ContentServer::Prepare(std::string& error) {
  std::error_code ec;
  const fs::path root = fs::canonical(options_.content, ec);
  if (ec || !fs::is_directory(root, ec)) {
    error = "--content " + options_.content.string() + ": not a folder";
    return false;
  }
  std::vector<RoleSite> sites;
  for (const auto& role : AllRoles()) {
    // A role without a folder keeps an entry with an empty folder, so a site's index stays equal
    // to the role's index in AllRoles, which Start passes to Handle.
    RoleSite site{std::string(role.name), {}, {}};
    const fs::path folder = root / std::string(role.folder);
    if (fs::is_directory(folder, ec)) {
      site.folder = fs::canonical(folder, ec);
      auto routes = LoadRoutes(site.folder / "routes.json", error);
      if (!routes) return false;
      site.routes = std::move(*routes);
    }
    sites.push_back(std::move(site));
  }
  if (!faults_.LoadInitial(error)) return false;
  if (!options_.requests.empty() &&
      !log_.Open(options_.requests, options_.recordSecrets ? Secrets::Recorded : Secrets::Masked, error))
    return false;
  site_ = std::make_unique<Site>(std::move(sites), faults_, log_, stop_);
  return true;
}

bool ContentServer::Start(std::string& error) {
  const auto roles = AllRoles();
  std::map<std::string, std::string, std::less<>> bases;
  for (size_t i = 0; i < roles.size(); ++i) {
    auto server = std::make_unique<RoleServer>();
    // With portBase 8000 the third role asks for 8002; with 0 each role asks for port 0 and the
    // port BindLoopback returns is used.
    const int wanted = options_.portBase == 0 ? 0 : options_.portBase + static_cast<int>(i);
    const int port = server->BindLoopback(wanted);
    if (port <= 0) {
      error = "cannot listen on 127.0.0.1:" + std::to_string(wanted) + " for role " + std::string(roles[i].name);
      return false;
    }
    Site* site = site_.get();
    const auto handler = [site, i](const httplib::Request& req, httplib::Response& res) { site->Handle(i, req, res); };
    server->Get(".*", handler);
    server->Post(".*", handler);
    bases.emplace(std::string(roles[i].name), "http://127.0.0.1:" + std::to_string(port));
    servers_.push_back(std::move(server));
  }
  site_->SetBases(std::move(bases));  // before any thread serves
  for (auto& server : servers_) threads_.emplace_back([s = server.get()] { s->listen_after_bind(); });
  // One deadline covers all roles together, not ten seconds for each.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (auto& server : servers_) {
    while (!server->is_running() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!server->is_running()) {
      error = "a role's server did not start";
      return false;
    }
  }
  return WriteRolesOut(error);
}

bool ContentServer::WriteRolesOut(std::string& error) const {
  if (options_.rolesOut.empty()) return true;
  boost::json::object roles;
  for (const auto& role : AllRoles()) roles[role.name] = site_->bases().find(role.name)->second;
  // Written beside the target and renamed over it, so a reader waiting for the file never sees a
  // half-written one. The same folder also means the same file system, which rename needs.
  const fs::path temp = options_.rolesOut.string() + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::trunc);
    out << boost::json::serialize(roles) << "\n";
    out.flush();
    if (!out) {
      error = "--roles-out " + options_.rolesOut.string() + ": cannot be written";
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temp, options_.rolesOut, ec);
  if (ec) {
    fs::remove(temp, ec);
    error = "--roles-out " + options_.rolesOut.string() + ": cannot be written";
    return false;
  }
  return true;
}

void ContentServer::Stop() {
  stop_.Raise();  // first, so delays and trickles let their threads go
  for (auto& server : servers_) server->stop();
  for (auto& t : threads_)
    if (t.joinable()) t.join();
  // The threads are joined before the servers are destroyed, since each runs on a raw server
  // pointer. With both lists empty, a second Stop finds nothing to join.
  threads_.clear();
  servers_.clear();
}

}  // namespace content_server
