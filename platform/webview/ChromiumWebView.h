#pragma once
// Web views on a real Chromium (over its DevTools pipe): each view is a headless target of the shared
// browser. page-started when the navigation is under way, page-finished with the main document's HTTP
// status once the page has loaded, page-error when the document could not be fetched (the browser's own
// error page is not a success). Scripts run with Runtime.evaluate; their value comes back as text. While
// shown, the page's screencast frames (JPEG) are kept for the window, and pointer input can be passed in.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/devtools/SharedBrowser.h"
#include "platform/webview/LaterFrameQueue.h"
#include "platform/webview/WebView.h"

namespace platform {

// One screencast frame: the JPEG as the browser sent it, and a number that grows with each new frame.
struct WebViewPicture {
  std::shared_ptr<const std::vector<uint8_t>> jpeg;
  uint64_t serial = 0;
};

class ChromiumWebView final : public WebView {
 public:
  struct State;
  ChromiumWebView(std::shared_ptr<devtools::SharedBrowser> browser, std::shared_ptr<LaterFrameQueue> queue,
                  std::shared_ptr<std::vector<ChromiumWebView*>> registry);
  ~ChromiumWebView() override;

  void SetNotices(WebViewNotices notices) override;
  void SetFrame(WebViewFrame frame) override;
  void Load(const std::string& url) override;
  void Show() override;
  void Hide() override;
  bool visible() const override;
  void EvaluateJavaScript(const std::string& script, std::function<void(const WebViewScriptResult&)> done) override;

  const WebViewFrame& frame() const;
  const std::string& url() const;
  // Its DevTools session, once the page target exists ("" before).
  const std::string& sessionId() const;
  // The newest screencast frame (none before the first).
  WebViewPicture picture() const;
  enum class Pointer { Down, Up, Move };
  // A pointer event at (x, y) in the view's own pixels, origin top left.
  void DispatchPointer(Pointer kind, float x, float y);

 private:
  std::shared_ptr<State> state_;
  std::shared_ptr<std::vector<ChromiumWebView*>> registry_;
};

class ChromiumWebViewService final : public WebViewService {
 public:
  explicit ChromiumWebViewService(std::shared_ptr<devtools::SharedBrowser> browser);
  ~ChromiumWebViewService() override;
  std::unique_ptr<WebView> Create() override;
  // The views that are shown, oldest first.
  std::vector<ChromiumWebView*> Shown() const;

 private:
  std::shared_ptr<devtools::SharedBrowser> browser_;
  std::shared_ptr<LaterFrameQueue> queue_ = std::make_shared<LaterFrameQueue>();
  // Shared with the views, which may outlive the service.
  std::shared_ptr<std::vector<ChromiumWebView*>> views_ = std::make_shared<std::vector<ChromiumWebView*>>();
};

}  // namespace platform
