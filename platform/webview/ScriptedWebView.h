#pragma once
// Web views for tests. Their page answers each script by its exact text, as the test says; a load ends
// with page-started and page-finished notices in the next frame (or as the test says), and the test can
// send any notice itself.
//
//   auto web = std::make_shared<ScriptedWebViewService>();
//   platform::Services::SetWebView(web);
//   web->Answer(kPageCheck, "ok");
//   ... web->last()->SendPageError(-2, "net::ERR_CONNECTION_REFUSED");
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/webview/QueuedWebView.h"

namespace platform {

class ScriptedWebViewService;

class ScriptedWebView final : public QueuedWebView {
 public:
  ScriptedWebView(std::shared_ptr<LaterFrameQueue> queue, ScriptedWebViewService& service);
  ~ScriptedWebView() override;

 protected:
  void OnLoad(const std::string& url) override;
  std::string Answer(const std::string& script) override;

 private:
  friend class ScriptedWebViewService;
  ScriptedWebViewService* service_;
};

class ScriptedWebViewService final : public WebViewService {
 public:
  ScriptedWebViewService();
  ~ScriptedWebViewService() override;

  std::unique_ptr<WebView> Create() override;

  // From now on, every view's page answers `script` (exact text) with `data`; unanswered scripts give "".
  void Answer(const std::string& script, std::string data) { answers_[script] = std::move(data); }
  // How a load ends by itself: page-finished with this status in the frame after the load (after a
  // page-started notice); std::nullopt: nothing arrives until the test sends it.
  std::optional<int> finishStatus = 200;

  // Views not yet released, oldest first; the newest, or null.
  const std::vector<ScriptedWebView*>& views() const { return views_; }
  ScriptedWebView* last() const { return views_.empty() ? nullptr : views_.back(); }
  // Every address loaded and every script evaluated, in order, over all views.
  const std::vector<std::string>& loads() const { return loads_; }
  const std::vector<std::string>& scripts() const { return scripts_; }
  int created() const { return created_; }
  int released() const { return released_; }

 private:
  friend class ScriptedWebView;
  std::shared_ptr<LaterFrameQueue> queue_ = std::make_shared<LaterFrameQueue>();
  std::map<std::string, std::string> answers_;
  std::vector<ScriptedWebView*> views_;
  std::vector<std::string> loads_;
  std::vector<std::string> scripts_;
  int created_ = 0;
  int released_ = 0;
};

}  // namespace platform
