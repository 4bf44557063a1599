#pragma once
// The in-app browser: one page at a time, full screen over the app. What happens to an opened page comes
// back through the listener given with it: `closed` exactly once (whether the app, the user or the page
// closed it, or a newer page replaced it), `backKey` for each press of the device's back key that the
// options hand to the app, `message` for each message of the page's script. Every notice arrives in a later
// frame on the main thread, never inside the call that caused it. Main thread only.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/browser/BrowserOptions.h"

namespace platform {

struct BrowserListener {
  std::function<void()> closed;
  std::function<void()> backKey;
  std::function<void(const std::string&)> message;
};

class InAppBrowser {
 public:
  // Longer messages from a page are dropped with a log line.
  static constexpr size_t kMaxMessageBytes = 64 * 1024;
  // Messages of a page not yet delivered: past this many, more are dropped (one log line for the page).
  static constexpr int kMaxPendingMessages = 256;

  virtual ~InAppBrowser();

  // Opens `address` full screen; a page already open is closed first (its listener hears `closed`).
  void OpenFullScreen(const std::string& address, const BrowserOptions& options, BrowserListener listener);
  // Closes the open page; nothing happens when none is open.
  void Close();
  bool isOpen() const { return open_.has_value(); }
  // The open page's address and options.
  const std::string* currentAddress() const { return open_ ? &open_->address : nullptr; }
  const BrowserOptions* currentOptions() const { return open_ ? &open_->options : nullptr; }

 protected:
  // What the implementation does when a page opens or closes; notices are this base's job.
  virtual void ShowPage(const std::string& address, const BrowserOptions& options) = 0;
  virtual void HidePage() = 0;

  // Reports from the page's side (the user, the page itself, the device).
  void PageClosed();
  void BackKeyPressed();
  void ScriptMessage(const std::string& text);

 private:
  struct OpenPage {
    std::string address;
    BrowserOptions options;
    std::shared_ptr<BrowserListener> listener;
    std::shared_ptr<int> pendingMessages = std::make_shared<int>(0);
    bool floodLogged = false;
  };
  static void Deliver(std::function<void()> notice);
  void EndPage();

  std::optional<OpenPage> open_;
};

}  // namespace platform
