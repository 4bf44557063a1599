#pragma once
// The part the web views without a browser of their own share: notices and script results handed out in a
// later frame through a queue, the size limits, frame and visibility. Subclasses decide how a load ends and
// what a script answers.
#include <memory>
#include <string>

#include "platform/webview/LaterFrameQueue.h"
#include "platform/webview/WebView.h"

namespace platform {

class QueuedWebView : public WebView {
 public:
  explicit QueuedWebView(std::shared_ptr<LaterFrameQueue> queue);
  ~QueuedWebView() override;

  void SetNotices(WebViewNotices notices) override;
  void SetFrame(WebViewFrame frame) override { frame_ = frame; }
  void Load(const std::string& url) override;
  void Show() override { visible_ = true; }
  void Hide() override { visible_ = false; }
  bool visible() const override { return visible_; }
  void EvaluateJavaScript(const std::string& script, std::function<void(const WebViewScriptResult&)> done) override;

  const WebViewFrame& frame() const { return frame_; }
  // The address of the last load, "" before any.
  const std::string& url() const { return url_; }

  // Notices, each delivered in a later frame unless this view is gone by then. Texts are cut to
  // kMaxWebViewNoticeTextBytes.
  void SendPageStarted(const std::string& url);
  void SendPageFinished(int statusCode, const std::string& url);
  void SendPageError(int errorCode, const std::string& message);

 protected:
  // A load of an address within the limit; the view's url() is already set.
  virtual void OnLoad(const std::string& url) = 0;
  // The page's answer to a script within the limit.
  virtual std::string Answer(const std::string& script) = 0;

 private:
  // Shared with queued notices, which look at it again when they are delivered.
  struct Listener {
    WebViewNotices notices;
    bool alive = true;
  };
  std::shared_ptr<LaterFrameQueue> queue_;
  std::shared_ptr<Listener> listener_ = std::make_shared<Listener>();
  WebViewFrame frame_;
  std::string url_;
  bool visible_ = false;
};

}  // namespace platform
