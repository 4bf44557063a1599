/*
 * Bridges a co_await on a request to the installed transport. With no current service, await_ready
 * stores a failure on the spot; otherwise await_suspend parks the routine and starts the transfer,
 * whose callback reaches Complete, which stores the result and resumes the routine. A nonzero
 * transfer_ marks a request in flight.
 */
#include "engine/http/Http.h"

#include "engine/core/Log.h"
#include "engine/http/HttpService.h"
#include "engine/http/UrlEncode.h"

namespace engine {

const char* ToString(HttpMethod method) { return method == HttpMethod::Post ? "POST" : "GET"; }

HttpOperation::HttpOperation(HttpRequest request) : request_(std::move(request)) {}

HttpOperation::~HttpOperation() {
  // Zero means never started or already completed, so nothing is left to cancel. Otherwise the
  // callback given to Start still holds this object's address and must not outlive it.
  if (transfer_ == 0) return;
  if (auto service = service_.lock()) {
    service->Untrack(*this);
    service->transport().Cancel(transfer_);
  }
}

bool HttpOperation::await_ready() {
  auto service = HttpService::Current();
  if (!service) {
    FailNow("no transport");
    // True skips suspension: the routine goes straight to await_resume and receives the stored
    // failure.
    return true;
  }
  service_ = service;
  return false;
}

void HttpOperation::await_suspend(std::coroutine_handle<detail::RoutinePromise> h) {
  node_.handle = h;
  node_.kind = detail::WaitKind::External;
  detail::Suspend(node_);
  auto service = service_.lock();  // alive: nothing ran since await_ready
  service->Track(*this);
  // The request is passed as a copy, since Complete still reads its method, url and logFailure.
  transfer_ = service->transport().Start(request_, [this](HttpResult r) { Complete(std::move(r)); });
}

void HttpOperation::FailNow(std::string error) {
  if (request_.logFailure)
    Debug::LogError(std::string("HTTP ") + ToString(request_.method) + " " + request_.url + " failed: " + error);
  result_ = HttpResult::ConnectionFailure(std::move(error));
}

void HttpOperation::Complete(HttpResult result) {
  // Cleared before the resume, so a destructor run from inside ResumeNow does not cancel a
  // finished transfer.
  transfer_ = 0;
  if (auto service = service_.lock()) service->Untrack(*this);
  if (!result.ok() && request_.logFailure)
    Debug::LogWarning(std::string("HTTP ") + ToString(request_.method) + " " + request_.url +
                      " failed: " + result.error);
  result_ = std::move(result);
  detail::ResumeNow(node_);  // the routine may end and destroy this awaiter before this returns
}

namespace {
HttpRequest MakeRequest(HttpMethod method, std::string url, HttpOptions options) {
  HttpRequest r;
  r.method = method;
  r.url = std::move(url);
  r.headers = std::move(options.headers);
  r.timeoutSeconds = options.timeoutSeconds;
  r.download = options.download;
  r.logFailure = options.logFailure;
  r.maxBodyBytes = options.maxBodyBytes;
  r.connectTimeoutSeconds = options.connectTimeoutSeconds;
  r.stallSeconds = options.stallSeconds;
  return r;
}
}  // namespace

HttpOperation Http::Get(std::string url, HttpOptions options) {
  return HttpOperation(MakeRequest(HttpMethod::Get, std::move(url), std::move(options)));
}

HttpOperation Http::Post(std::string url, std::vector<FormField> fields, HttpOptions options) {
  HttpRequest r = MakeRequest(HttpMethod::Post, std::move(url), std::move(options));
  // Encoded before the fields are moved into form; the other order would encode a moved-from list.
  r.body = EncodeForm(fields);
  r.form = std::move(fields);
  return HttpOperation(std::move(r));
}

void Http::Install(std::unique_ptr<HttpTransport> transport) { HttpService::Install(std::move(transport)); }

void Http::Uninstall() { HttpService::Uninstall(); }

HttpTransport* Http::transport() {
  auto service = HttpService::Current();
  return service ? &service->transport() : nullptr;
}

}  // namespace engine
