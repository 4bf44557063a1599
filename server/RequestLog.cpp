#include "server/RequestLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <boost/json.hpp>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace content_server {
namespace json = boost::json;
namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool SecretHeader(const std::string& lowerName) {
  return lowerName == "x-access-token" || lowerName == "authorization" || lowerName == "cookie" ||
         lowerName == "proxy-authorization";
}

bool SecretField(const std::string& name) {
  const std::string lower = Lower(name);
  return lower.find("pass") != std::string::npos || lower.find("token") != std::string::npos;
}

std::string Masked(const std::string& value) { return value.empty() ? value : "***"; }

json::object Fields(const FieldList& fields, Secrets secrets) {
  json::object o;
  for (const auto& [name, value] : fields)
    o.emplace(name, secrets == Secrets::Masked && SecretField(name) ? Masked(value) : value);  // first value wins
  return o;
}

}  // namespace

RequestLog::~RequestLog() {
  if (fd_ >= 0) ::close(fd_);
}

bool RequestLog::Open(const std::filesystem::path& file, Secrets secrets, std::string& error) {
  fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    error = file.string() + ": " + std::strerror(errno);
    return false;
  }
  secrets_ = secrets;
  return true;
}

std::string RequestLog::Line(const LoggedRequest& r, Secrets secrets, long long sequence, long long timeMs) {
  json::object headers;
  for (const auto& [name, value] : r.headers) {
    const std::string lower = Lower(name);
    headers.emplace(lower, secrets == Secrets::Masked && SecretHeader(lower) ? Masked(value) : value);
  }
  json::object line;
  line["seq"] = sequence;
  line["time_ms"] = timeMs;
  line["role"] = r.role;
  line["method"] = r.method;
  line["path"] = r.path;
  line["query"] = Fields(r.query, secrets);
  line["headers"] = std::move(headers);
  line["form"] = Fields(r.form, secrets);
  line["status"] = r.status;
  line["fault"] = r.fault;
  return json::serialize(line) + "\n";
}

void RequestLog::Write(const LoggedRequest& request) {
  if (fd_ < 0) return;
  const long long now =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  std::lock_guard lock(mutex_);
  const std::string line = Line(request, secrets_, ++sequence_, now);
  size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // a full disk loses log lines, never the answer
    done += static_cast<size_t>(n);
  }
}

}  // namespace content_server
