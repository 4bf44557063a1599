#pragma once
// One JSON line per request, for tests to inspect. Handlers run on pool threads; each line goes out in one
// write under a lock. Secrets are masked unless asked otherwise: the values of the headers x-access-token,
// authorization and cookie, and of query and form fields whose name contains "pass" or "token", become
// "***" (an empty value stays empty, so a test can still see that it was sent empty).
#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "server/Fields.h"

namespace content_server {

struct LoggedRequest {
  std::string role;
  std::string method;
  std::string path;
  FieldList query;
  FieldList headers;
  FieldList form;
  int status = 0;
  std::string fault;  // "", "delay", "status", "body", "close", "reset", "trickle", joined by '+'
};

enum class Secrets { Masked, Recorded };

class RequestLog {
 public:
  RequestLog() = default;
  ~RequestLog();
  RequestLog(const RequestLog&) = delete;
  RequestLog& operator=(const RequestLog&) = delete;

  // Truncates the file: a log holds one run.
  bool Open(const std::filesystem::path& file, Secrets secrets, std::string& error);
  bool enabled() const { return fd_ >= 0; }
  void Write(const LoggedRequest& request);

  static std::string Line(const LoggedRequest& request, Secrets secrets, long long sequence, long long timeMs);

 private:
  std::mutex mutex_;
  int fd_ = -1;
  Secrets secrets_ = Secrets::Masked;
  long long sequence_ = 0;
};

}  // namespace content_server
