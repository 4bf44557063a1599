#include "engine/http/HttpService.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/http/Http.h"

namespace engine {
namespace {
std::weak_ptr<HttpService> g_service;
Engine* g_engine = nullptr;  // the engine g_service was installed for
}  // namespace

HttpService::HttpService(std::unique_ptr<HttpTransport> transport) : transport_(std::move(transport)) {}

HttpService::~HttpService() = default;

std::shared_ptr<HttpService> HttpService::Current() {
  auto service = g_service.lock();
  if (!service || g_engine != Engine::TryCurrent()) return nullptr;
  return service;
}

void HttpService::Install(std::unique_ptr<HttpTransport> transport) {
  Engine* engine = Engine::TryCurrent();
  if (!engine || !transport) {
    Debug::LogError(engine ? "Http::Install: no transport given" : "Http::Install: no engine is running");
    return;
  }
  Uninstall();
  auto service = std::make_shared<HttpService>(std::move(transport));
  // The hook holds the only lasting reference: removing it, or the engine clearing its hooks on shutdown,
  // ends the service and its transport.
  service->hookId_ = engine->AddFrameHook(FrameHook::Network, [service] { service->transport().Poll(); });
  g_service = service;
  g_engine = engine;
}

void HttpService::Uninstall() {
  auto service = Current();
  if (!service) return;
  g_service.reset();
  g_engine = nullptr;
  Engine::Current().RemoveFrameHook(service->hookId_);
  service->FailAll();
}

void HttpService::FailAll() {
  while (!waiting_.empty()) {
    HttpOperation* op = *waiting_.begin();
    waiting_.erase(waiting_.begin());
    transport_->Cancel(op->transfer_);
    op->transfer_ = 0;
    op->Complete(HttpResult::ConnectionFailure("transport removed"));
  }
}

}  // namespace engine
