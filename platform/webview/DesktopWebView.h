#pragma once
// The web view on a desktop until a real browser drives it: no page is fetched or run. A load reports
// page-started and page-finished (status 200) in the next frame, and every script answers "no video", so a
// page's player is never found and nothing that waits for playback is ever earned. The views on screen are
// listed for the window, which draws each as a card with its address in its rectangle.
#include <memory>
#include <string>
#include <vector>

#include "platform/webview/QueuedWebView.h"

namespace platform {

class DesktopWebViewService;

class DesktopWebView final : public QueuedWebView {
 public:
  static constexpr const char* kScriptAnswer = "no video";

  DesktopWebView(std::shared_ptr<LaterFrameQueue> queue, std::shared_ptr<std::vector<DesktopWebView*>> registry);
  ~DesktopWebView() override;

 protected:
  void OnLoad(const std::string& url) override;
  std::string Answer(const std::string& script) override;

 private:
  std::shared_ptr<std::vector<DesktopWebView*>> registry_;
};

struct ShownWebView {
  WebViewFrame frame;
  std::string url;
};

class DesktopWebViewService final : public WebViewService {
 public:
  std::unique_ptr<WebView> Create() override;
  // The views that are shown, oldest first.
  std::vector<ShownWebView> Shown() const;

 private:
  std::shared_ptr<LaterFrameQueue> queue_ = std::make_shared<LaterFrameQueue>();
  // Shared with the views, which may outlive the service.
  std::shared_ptr<std::vector<DesktopWebView*>> views_ = std::make_shared<std::vector<DesktopWebView*>>();
};

}  // namespace platform
