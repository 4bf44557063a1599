#pragma once
// One in-app web view: a page shown in a rectangle of the screen over the app. Loads, notices and script
// results are asynchronous: every notice and every script result reaches the main thread in a later frame,
// never inside the call that caused it.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace platform {

// Screen pixels, origin at the bottom left (as the engine's input and UI).
struct WebViewFrame {
  float x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const WebViewFrame&, const WebViewFrame&) = default;
};

// What a page script answered. `data` is the script's value as text ("" for none); `resultCode` is "0"
// when the script ran, otherwise why not (e.g. "released" when the view went away first).
struct WebViewScriptResult {
  std::string resultCode;
  std::string data;
};

// Page notices; any may be left empty. Set anew on every subscription (SetNotices replaces them all).
struct WebViewNotices {
  std::function<void(const std::string& url)> pageStarted;
  std::function<void(int statusCode, const std::string& url)> pageFinished;
  std::function<void(int errorCode, const std::string& message)> pageError;
};

// Pages, addresses and script results come from outside; these bound what a view takes and hands back.
inline constexpr std::size_t kMaxWebViewAddressBytes = 8 * 1024;
inline constexpr std::size_t kMaxWebViewScriptBytes = 64 * 1024;
inline constexpr std::size_t kMaxWebViewResultBytes = 64 * 1024;  // longer results are cut to this
inline constexpr std::size_t kMaxWebViewNoticeTextBytes = 2 * 1024;

// Destroying the view releases its native part at once: no notice arrives afterwards, and every script
// result still owed is handed back (resultCode "released") in a later frame.
class WebView {
 public:
  virtual ~WebView() = default;

  virtual void SetNotices(WebViewNotices notices) = 0;
  virtual void SetFrame(WebViewFrame frame) = 0;
  // An address longer than kMaxWebViewAddressBytes is not loaded: a page-error notice follows instead.
  virtual void Load(const std::string& url) = 0;
  // At once, without a fade or slide.
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool visible() const = 0;
  // `done` runs exactly once, on the main thread, in a later frame.
  virtual void EvaluateJavaScript(const std::string& script, std::function<void(const WebViewScriptResult&)> done) = 0;
};

class WebViewService {
 public:
  virtual ~WebViewService() = default;
  // A new view, hidden, with an empty frame and no page.
  virtual std::unique_ptr<WebView> Create() = 0;
};

}  // namespace platform
