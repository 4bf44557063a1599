/*
 * Runs the content server as a child process and talks to it over loopback. Start spawns the
 * binary, waits for its roles file and keeps each role's base address; Get and Post look up their
 * port there, so they need a successful Start first. A pid_ above 0 means a child that is still to
 * be reaped, and whoever reaps it sets pid_ back to -1, so that no later call signals a number the
 * system has given to another process. Faults, request lines and stderr pass through files in the
 * private folder.
 */
#include "tests/server/ServerProcess.h"

#include "tests/support/TiedProcess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/json.hpp>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace server_tests {
namespace fs = std::filesystem;

Url SplitUrl(const std::string& url) {
  Url out;
  const std::string prefix = "http://";
  if (url.rfind(prefix, 0) != 0) return out;
  const size_t hostEnd = url.find_first_of(":/", prefix.size());
  out.host = url.substr(prefix.size(), hostEnd - prefix.size());
  size_t pathStart = url.find('/', prefix.size());
  // With no path, pathStart is npos and the length stays huge, so substr simply takes everything
  // up to the end. Without a colon the port stays 0.
  if (hostEnd != std::string::npos && url[hostEnd] == ':')
    out.port = std::stoi(url.substr(hostEnd + 1, pathStart - hostEnd - 1));
  out.path = pathStart == std::string::npos ? "/" : url.substr(pathStart);
  return out;
}

// Bad text marks the running test as failed but does not stop it: the caller gets a null value and
// carries on.
boost::json::value ParseJson(const std::string& text) {
  boost::system::error_code ec;
  auto v = boost::json::parse(text, ec);
  EXPECT_FALSE(ec) << "not JSON: " << text.substr(0, 200);
  return ec ? boost::json::value{} : v;
}

// A file that is missing or cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

ServerProcess::ServerProcess() {
  std::string templ = (fs::temp_directory_path() / "content-server-test-XXXXXX").string();
  // mkdtemp writes the final name over the X characters, so it needs the string's own buffer. On
  // failure dir_ stays empty, and the destructor then removes nothing.
  if (::mkdtemp(templ.data())) dir_ = templ;
}

ServerProcess::~ServerProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  std::error_code ec;
  // The error_code form does not throw on a failed removal, which matters in a destructor. The
  // child was reaped before this, so it no longer writes into the folder.
  if (!dir_.empty()) fs::remove_all(dir_, ec);
}

bool ServerProcess::Spawn(const std::vector<std::string>& args) {
  std::vector<std::string> all{CONTENT_SERVER_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  // Tied to the test: its own process group and a parent-death signal, so an aborted test leaves no server.
  testing_support::TiedOutput output;
  // Files need no reader, whereas a full pipe would block the server. Start and Wait read
  // stderr.txt back for their reports.
  output.stdoutPath = (dir_ / "stdout.txt").string();
  output.stderrPath = (dir_ / "stderr.txt").string();
  pid_ = testing_support::SpawnTied(all, {}, output);
  return pid_ > 0;
}

// Polls every 5 ms, because waitpid has no time limit of its own. A child still running at the
// limit is killed and reaped here, so pid_ is -1 on both ways out.
Exit ServerProcess::Wait(std::chrono::milliseconds limit) {
  Exit out;
  const auto until = std::chrono::steady_clock::now() + limit;
  int status = 0;
  for (;;) {
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) break;
    if (std::chrono::steady_clock::now() > until) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      pid_ = -1;
      out.err = ReadFile(dir_ / "stderr.txt");
      return out;  // status -1: it did not end by itself
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  pid_ = -1;
  // A child ended by a signal gives -1, the same value as one killed at the limit.
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  out.err = ReadFile(dir_ / "stderr.txt");
  return out;
}

bool ServerProcess::Start(const std::vector<std::string>& extra) {
  const fs::path rolesFile = dir_ / "roles.json";
  std::vector<std::string> args{"--roles-out", rolesFile.string(), "--requests", requestsFile().string(),
                                "--faults", faultsFile().string()};
  args.insert(args.end(), extra.begin(), extra.end());
  if (!Spawn(args)) return false;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The roles file doubles as the sign that the server is up. The loop also watches for the
  // child's exit, so a server that fails at once is reported with its stderr instead of costing
  // the full 20 seconds.
  while (!fs::exists(rolesFile) && std::chrono::steady_clock::now() < until) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      ADD_FAILURE() << "content-server ended early: " << ReadFile(dir_ / "stderr.txt");
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // After a timeout the child may still be running; pid_ keeps it for the destructor to kill.
  if (!fs::exists(rolesFile)) return false;
  const auto doc = ParseJson(ReadFile(rolesFile));
  if (!doc.is_object()) return false;
  for (const auto& item : doc.as_object())
    if (item.value().is_string()) roles_[std::string(item.key())] = std::string(item.value().as_string());
  return true;
}

Exit ServerProcess::Stop(std::chrono::milliseconds limit) {
  // With nothing running, as on a second Stop, the result is the default one with status -1.
  if (pid_ <= 0) return {};
  ::kill(pid_, SIGTERM);
  return Wait(limit);
}

// Adds no arguments of its own and reads no roles file, so the role table is left as it was.
Exit ServerProcess::Run(const std::vector<std::string>& args, std::chrono::milliseconds limit) {
  if (!Spawn(args)) return {};
  return Wait(limit);
}

std::string ServerProcess::Base(const std::string& role) const {
  const auto it = roles_.find(role);
  // An unknown role gives an empty address, which SplitUrl turns into port 0.
  return it == roles_.end() ? std::string{} : it->second;
}

int ServerProcess::Port(const std::string& role) const { return SplitUrl(Base(role)).port; }

httplib::Result ServerProcess::Get(const std::string& role, const std::string& path, const httplib::Headers& headers) {
  // A new client for each call means that no connection or setting carries over from one request
  // to the next.
  httplib::Client client("127.0.0.1", Port(role));
  client.set_read_timeout(10);
  return client.Get(path, headers);
}

httplib::Result ServerProcess::Post(const std::string& role, const std::string& path, const httplib::Params& form,
                                    const httplib::Headers& headers) {
  httplib::Client client("127.0.0.1", Port(role));
  client.set_read_timeout(10);
  return client.Post(path, headers, form);
}

httplib::Result ServerProcess::GetUrl(const std::string& url) {
  const Url u = SplitUrl(url);
  // The connection goes to loopback whatever the address says, so a foreign host has to be
  // reported here.
  EXPECT_EQ(u.host, "127.0.0.1") << url;
  httplib::Client client("127.0.0.1", u.port);
  client.set_read_timeout(10);
  return client.Get(u.path);
}

void ServerProcess::WriteFaults(const std::string& json) {
  const fs::path temp = dir_ / "faults.json.new";
  {
    // The inner scope closes the stream, and so flushes it, before the rename. The rename stays
    // within one folder and swaps the file in one step, so the server sees either the old text or
    // the new.
    std::ofstream out(temp, std::ios::trunc);
    out << json;
  }
  fs::rename(temp, faultsFile());
}

std::vector<boost::json::value> ServerProcess::RequestLines() const {
  std::vector<boost::json::value> out;
  std::istringstream in(ReadFile(requestsFile()));
  // A line that does not parse fails the test but still adds a null value, so the count matches
  // the lines in the file.
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(ParseJson(line));
  return out;
}

RawOutcome RawExchange(int port, const std::string& request, std::chrono::milliseconds limit) {
  RawOutcome out;
  const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // When the connection fails, both flags stay false and nothing is received.
  if (::connect(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(sock);
    return out;
  }
  ::send(sock, request.data(), request.size(), MSG_NOSIGNAL);
  const auto until = std::chrono::steady_clock::now() + limit;
  char buf[4096];
  while (std::chrono::steady_clock::now() < until) {
    pollfd p{sock, POLLIN, 0};
    // Waiting at most 50 ms at a time lets the loop look at the limit again even when the peer
    // stays silent.
    if (::poll(&p, 1, 50) <= 0) continue;
    const ssize_t n = ::recv(sock, buf, sizeof buf, 0);
    if (n > 0) {
      out.received.append(buf, static_cast<size_t>(n));
      continue;
    }
    // A recv of 0 is the peer's orderly end, and ECONNRESET is a reset. When the limit runs out
    // first, neither flag is set, and received holds whatever came until then.
    if (n == 0) out.closedCleanly = true;
    if (n < 0 && errno == ECONNRESET) out.reset = true;
    break;
  }
  ::close(sock);
  return out;
}

}  // namespace server_tests
