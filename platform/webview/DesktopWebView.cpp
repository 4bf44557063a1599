/*
 * Stands in for a browser by answering each load with a started and a finished notice and each
 * script with one fixed text, while a shared registry lets the service list the visible views.
 */
#include "platform/webview/DesktopWebView.h"

#include "engine/core/Log.h"

namespace platform {

DesktopWebView::DesktopWebView(std::shared_ptr<LaterFrameQueue> queue,
                               std::shared_ptr<std::vector<DesktopWebView*>> registry)
    : QueuedWebView(std::move(queue)), registry_(std::move(registry)) {
  registry_->push_back(this);
}

DesktopWebView::~DesktopWebView() { std::erase(*registry_, this); }

void DesktopWebView::OnLoad(const std::string& url) {
  engine::Debug::Log("Web view (desktop stand-in): " + url);
  SendPageStarted(url);
  // Posted after page-started on the same queue, which keeps posting order, so the handlers see
  // them in that order.
  SendPageFinished(200, url);
}

std::string DesktopWebView::Answer(const std::string&) { return kScriptAnswer; }

std::unique_ptr<WebView> DesktopWebViewService::Create() { return std::make_unique<DesktopWebView>(queue_, views_); }

std::vector<ShownWebView> DesktopWebViewService::Shown() const {
  std::vector<ShownWebView> shown;
  for (const DesktopWebView* v : *views_)
    if (v->visible()) shown.push_back({v->frame(), v->url()});
  return shown;
}

}  // namespace platform
