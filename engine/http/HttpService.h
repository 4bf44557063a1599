#pragma once
// Holds the running engine's transport. The engine's Network frame hook owns it, so it goes away with the
// engine (or when the hook is removed) without the engine knowing about HTTP.
#include <memory>
#include <unordered_set>

#include "engine/http/HttpTransport.h"

namespace engine {

class HttpOperation;

class HttpService {
 public:
  explicit HttpService(std::unique_ptr<HttpTransport> transport);
  ~HttpService();
  HttpService(const HttpService&) = delete;
  HttpService& operator=(const HttpService&) = delete;

  // The service of the running engine, or null.
  static std::shared_ptr<HttpService> Current();
  static void Install(std::unique_ptr<HttpTransport> transport);
  static void Uninstall();

  HttpTransport& transport() { return *transport_; }

  void Track(HttpOperation& op) { waiting_.insert(&op); }
  void Untrack(HttpOperation& op) { waiting_.erase(&op); }

 private:
  // Fails every waiting request; used when the transport is taken away while the engine runs on.
  void FailAll();

  std::unique_ptr<HttpTransport> transport_;
  std::unordered_set<HttpOperation*> waiting_;
  int hookId_ = 0;
};

}  // namespace engine
