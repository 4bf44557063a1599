/*
 * Keeps a test's service and its views in step: views register and unregister themselves, loads
 * and scripts are recorded with the service, and a configured status turns a load into queued
 * notices.
 */
#include "platform/webview/ScriptedWebView.h"

#include <algorithm>

namespace platform {

ScriptedWebView::ScriptedWebView(std::shared_ptr<LaterFrameQueue> queue, ScriptedWebViewService& service)
    : QueuedWebView(std::move(queue)), service_(&service) {
  service_->views_.push_back(this);
  ++service_->created_;
}

ScriptedWebView::~ScriptedWebView() {
  // Null when the service was destroyed first; its destructor cleared this pointer, and its lists
  // are gone.
  if (!service_) return;
  std::erase(service_->views_, this);
  ++service_->released_;
}

void ScriptedWebView::OnLoad(const std::string& url) {
  if (!service_) return;
  // Recorded before the status test, so a load that sends no notices still shows up in loads().
  service_->loads_.push_back(url);
  if (!service_->finishStatus) return;
  SendPageStarted(url);
  SendPageFinished(*service_->finishStatus, url);
}

std::string ScriptedWebView::Answer(const std::string& script) {
  if (!service_) return {};
  service_->scripts_.push_back(script);
  auto it = service_->answers_.find(script);
  return it == service_->answers_.end() ? std::string() : it->second;
}

ScriptedWebViewService::ScriptedWebViewService() = default;

ScriptedWebViewService::~ScriptedWebViewService() {
  // Views that outlive the service stop reporting to it.
  for (ScriptedWebView* v : views_) v->service_ = nullptr;
}

std::unique_ptr<WebView> ScriptedWebViewService::Create() { return std::make_unique<ScriptedWebView>(queue_, *this); }

}  // namespace platform
