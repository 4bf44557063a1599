#pragma once
// Runs the real content-server binary for a test: a private temporary folder, free ports, the roles-out
// file read back, and plain loopback HTTP (and raw sockets, for faults that leave no response).
#include <httplib.h>

#include <boost/json/value.hpp>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace server_tests {

struct Url {
  std::string host;
  int port = 0;
  std::string path;  // with the query
};
Url SplitUrl(const std::string& url);

struct Exit {
  int status = -1;  // exit status, or -1 when killed or still running
  std::string err;  // what it wrote to stderr
};

class ServerProcess {
 public:
  ServerProcess();
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  std::filesystem::path requestsFile() const { return dir_ / "requests.jsonl"; }
  std::filesystem::path faultsFile() const { return dir_ / "faults.json"; }

  // Starts with --roles-out, --requests and --faults in dir() plus `extra`; false when no roles file came.
  bool Start(const std::vector<std::string>& extra = {});
  // SIGTERM, then waits up to `limit` for the exit.
  Exit Stop(std::chrono::milliseconds limit = std::chrono::milliseconds(10000));
  // Runs to its end with exactly these arguments (kills it after `limit`).
  Exit Run(const std::vector<std::string>& args, std::chrono::milliseconds limit = std::chrono::milliseconds(10000));

  std::string Base(const std::string& role) const;
  int Port(const std::string& role) const;
  const std::map<std::string, std::string>& roles() const { return roles_; }

  httplib::Result Get(const std::string& role, const std::string& path, const httplib::Headers& headers = {});
  httplib::Result Post(const std::string& role, const std::string& path, const httplib::Params& form,
                       const httplib::Headers& headers = {});
  // GET of a full address the content gave (it must point at one of our roles).
  httplib::Result GetUrl(const std::string& url);

  // Writes the faults file whole (temporary file renamed into place), as a test switching faults would.
  void WriteFaults(const std::string& json);
  std::vector<boost::json::value> RequestLines() const;

 private:
  bool Spawn(const std::vector<std::string>& args);
  Exit Wait(std::chrono::milliseconds limit);

  std::filesystem::path dir_;
  int pid_ = -1;
  std::map<std::string, std::string> roles_;
};

// What the peer did after a raw request: sent bytes, closed cleanly, or reset.
struct RawOutcome {
  std::string received;
  bool closedCleanly = false;
  bool reset = false;
};
RawOutcome RawExchange(int port, const std::string& request, std::chrono::milliseconds limit);

boost::json::value ParseJson(const std::string& text);
std::string ReadFile(const std::filesystem::path& file);

}  // namespace server_tests
