#include "engine/http/Http.h"

#include "engine/core/Log.h"
#include "engine/http/HttpService.h"
#include "engine/http/UrlEncode.h"
#include "engine/media/AudioClip.h"
#include "engine/media/Texture.h"

namespace engine {

const char* ToString(HttpMethod method) { return method == HttpMethod::Post ? "POST" : "GET"; }

HttpOperation::HttpOperation(HttpRequest request) : request_(std::move(request)) {}

HttpOperation::~HttpOperation() {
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
  transfer_ = service->transport().Start(request_, [this](HttpResult r) { Complete(std::move(r)); });
}

void HttpOperation::FailNow(std::string error) {
  if (request_.logFailure)
    Debug::LogError(std::string("HTTP ") + ToString(request_.method) + " " + request_.url + " failed: " + error);
  result_ = HttpResult::ConnectionFailure(std::move(error));
}

namespace {
// Turns a successful body into the picture or sound asked for.
void Decode(const HttpRequest& request, HttpResult& r) {
  if (!r.ok()) return;
  if (request.download == HttpDownload::Texture) {
    if (auto t = Texture::Decode(r.body)) {
      r.texture = std::make_shared<Texture>(std::move(*t));
      return;
    }
    r.kind = HttpResultKind::DataProcessingError;
    r.error = "Cannot decode the downloaded picture";
  } else if (request.download == HttpDownload::AudioClip) {
    // Named after the last path segment of its address, as a file would be.
    std::string_view name = request.url;
    name = name.substr(0, name.find_first_of("?#"));
    name = name.substr(name.find_last_of('/') + 1);
    if ((r.audioClip = AudioClip::FromMpeg(std::string_view(r.body), std::string(name)))) return;
    r.kind = HttpResultKind::DataProcessingError;
    r.error = "Cannot decode the downloaded sound";
  }
}
}  // namespace

void HttpOperation::Complete(HttpResult result) {
  transfer_ = 0;
  if (auto service = service_.lock()) service->Untrack(*this);
  Decode(request_, result);
  if (!result.ok() && request_.logFailure)
    Debug::LogWarning(std::string("HTTP ") + ToString(request_.method) + " " + request_.url +
                      " failed: " + result.error);
  result_ = std::move(result);
  detail::ResumeNow(node_);  // the routine may end and destroy this awaiter before this returns
}

HttpOperation Http::Get(std::string url, HttpOptions options) {
  HttpRequest r;
  r.method = HttpMethod::Get;
  r.url = std::move(url);
  r.headers = std::move(options.headers);
  r.timeoutSeconds = options.timeoutSeconds;
  r.download = options.download;
  r.logFailure = options.logFailure;
  return HttpOperation(std::move(r));
}

HttpOperation Http::Post(std::string url, std::vector<FormField> fields, HttpOptions options) {
  HttpRequest r;
  r.method = HttpMethod::Post;
  r.url = std::move(url);
  r.headers = std::move(options.headers);
  r.body = EncodeForm(fields);
  r.form = std::move(fields);
  r.timeoutSeconds = options.timeoutSeconds;
  r.download = options.download;
  r.logFailure = options.logFailure;
  return HttpOperation(std::move(r));
}

void Http::Install(std::unique_ptr<HttpTransport> transport) { HttpService::Install(std::move(transport)); }

void Http::Uninstall() { HttpService::Uninstall(); }

HttpTransport* Http::transport() {
  auto service = HttpService::Current();
  return service ? &service->transport() : nullptr;
}

}  // namespace engine
