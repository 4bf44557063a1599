/*
 * Handles the part of a web view that does not depend on how pages are produced: it checks size
 * limits, asks the subclass through OnLoad and Answer, and posts the outcome for a later frame.
 * Notices share one listener record, so handlers are looked up at delivery, not when posted.
 */
#include "platform/webview/QueuedWebView.h"

#include <utility>

namespace platform {
namespace {
std::string Cut(const std::string& text, size_t limit) { return text.size() > limit ? text.substr(0, limit) : text; }
}  // namespace

QueuedWebView::QueuedWebView(std::shared_ptr<LaterFrameQueue> queue) : queue_(std::move(queue)) {}

// Queued notices share the listener and can outlive the view; clearing the flag keeps them from
// calling its handlers.
QueuedWebView::~QueuedWebView() { listener_->alive = false; }

void QueuedWebView::SetNotices(WebViewNotices notices) { listener_->notices = std::move(notices); }

void QueuedWebView::Load(const std::string& url) {
  if (url.size() > kMaxWebViewAddressBytes) {
    // OnLoad is not called and the previous address stays in place.
    SendPageError(-1, "address longer than " + std::to_string(kMaxWebViewAddressBytes) + " bytes");
    return;
  }
  url_ = url;
  OnLoad(url);
}

void QueuedWebView::EvaluateJavaScript(const std::string& script,
                                       std::function<void(const WebViewScriptResult&)> done) {
  WebViewScriptResult result;
  if (script.size() > kMaxWebViewScriptBytes) {
    result.resultCode = "script too long";
  } else {
    result.resultCode = "0";
    // The subclass answers during this call; only the delivery to `done` waits for a later frame.
    result.data = Cut(Answer(script), kMaxWebViewResultBytes);
  }
  // Owed even when the view goes first: a result is handed back exactly once.
  queue_->Post([done = std::move(done), result = std::move(result)] {
    if (done) done(result);
  });
}

void QueuedWebView::SendPageStarted(const std::string& url) {
  queue_->Post([l = listener_, url = Cut(url, kMaxWebViewNoticeTextBytes)] {
    // A copy: the handler may replace the notices or release the view while it runs.
    if (auto fn = l->notices.pageStarted; l->alive && fn) fn(url);
  });
}

void QueuedWebView::SendPageFinished(int statusCode, const std::string& url) {
  queue_->Post([l = listener_, statusCode, url = Cut(url, kMaxWebViewNoticeTextBytes)] {
    if (auto fn = l->notices.pageFinished; l->alive && fn) fn(statusCode, url);
  });
}

void QueuedWebView::SendPageError(int errorCode, const std::string& message) {
  queue_->Post([l = listener_, errorCode, message = Cut(message, kMaxWebViewNoticeTextBytes)] {
    if (auto fn = l->notices.pageError; l->alive && fn) fn(errorCode, message);
  });
}

}  // namespace platform
