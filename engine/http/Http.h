#pragma once
// HTTP requests awaited from step routines:
//
//   Routine Fetch(std::string url) {
//     HttpResult r = co_await Http::Get(url, {.timeoutSeconds = 10});
//     if (!r.ok()) ...
//   }
//
// The routine resumes at the Network point of the frame in which its request completed. Destroying the
// routine's frame while it waits (owner deactivated or destroyed) cancels the transfer; it never resumes.
// Requests go through the transport installed for the running engine (Http::Install); with none they fail
// at once with a ConnectionError "no transport".
#include <coroutine>
#include <memory>
#include <string>
#include <vector>

#include "engine/http/HttpTransport.h"
#include "engine/http/HttpTypes.h"
#include "engine/routine/Routine.h"

namespace engine {

class HttpService;

// The awaitable of one request; made by Http::Get/Post and awaited in place.
class [[nodiscard]] HttpOperation {
 public:
  explicit HttpOperation(HttpRequest request);
  ~HttpOperation();
  HttpOperation(const HttpOperation&) = delete;
  HttpOperation& operator=(const HttpOperation&) = delete;

  bool await_ready();
  void await_suspend(std::coroutine_handle<detail::RoutinePromise> h);
  HttpResult await_resume() { return std::move(result_); }

 private:
  friend class HttpService;
  void Complete(HttpResult result);  // resumes the routine; `this` may be gone when it returns
  void FailNow(std::string error);

  HttpRequest request_;
  HttpResult result_;
  detail::WaitNode node_;
  std::weak_ptr<HttpService> service_;
  TransferId transfer_ = 0;
};

class Http {
 public:
  static HttpOperation Get(std::string url, HttpOptions options = {});
  // A form POST; fields are URL-encoded in the order given.
  static HttpOperation Post(std::string url, std::vector<FormField> fields, HttpOptions options = {});

  // Installs the transport for the running engine (replacing any earlier one) and polls it at the Network
  // point of every frame. It lives until replaced, removed, or the engine shuts down.
  static void Install(std::unique_ptr<HttpTransport> transport);
  // Requests still waiting on a removed transport complete at once with ConnectionError "transport removed".
  static void Uninstall();
  // The running engine's transport, or null.
  static HttpTransport* transport();
};

}  // namespace engine
