#pragma once
// The in-app browser on a real Chromium (over its DevTools pipe). Headless, each page is a target of one
// browser. On a display, each page has a browser of its own in kiosk mode, whose one window is the page:
// locked full screen, no tabs, address bar or menus. Either way the app keeps the page in bounds: every
// other window is closed as it appears, downloads are refused, and the main frame stays on the host of the
// address the app opened (anything else is refused and handed to the system service's OpenURL). The page's window closing, whoever
// closes it, the browser dying or failing to start: all end the page (`closed`). Escape, the browser's back
// key and the mouse's back button reach the app as the back key when the options say so, else go back in
// the page's history (closing the page when there is none). A page sends messages with
// `window.appMessage(text)`.
#include <memory>
#include <string>

#include "platform/browser/InAppBrowser.h"
#include "platform/devtools/SharedBrowser.h"

namespace platform {

class ChromiumBrowser final : public InAppBrowser {
 public:
  explicit ChromiumBrowser(std::shared_ptr<devtools::SharedBrowser> browser);
  ~ChromiumBrowser() override;

  // The page's target, once it exists ("" before and after).
  const std::string& targetId() const;
  // Its DevTools session, once attached ("" before and after).
  const std::string& sessionId() const;
  // The player's script standing in for the user: the page's window is closed as a user would close it.
  void CloseFromScript();
  // The back key pressed in the player's window while the page shows: as in the page's own window.
  void BackKeyFromScript() {
    if (page_) Back(page_);
  }

  static constexpr const char* kMessageBinding = "appMessage";
  static constexpr const char* kBackBinding = "appBackKey";

 protected:
  void ShowPage(const std::string& address, const BrowserOptions& options) override;
  void HidePage() override;

 private:
  struct Page;
  void Attach(std::shared_ptr<Page> page);
  void Navigate(const std::shared_ptr<Page>& page);
  void OnEvent(const devtools::Event& e);
  void OnTargetCreated(const devtools::Event& e);
  void OnRequest(const std::shared_ptr<Page>& page, const boost::json::object& params);
  void Back(const std::shared_ptr<Page>& page);
  // By value: ending the page resets `page_`, which a caller may have passed in.
  void Ended(std::shared_ptr<Page> page, const std::string& why);

  std::shared_ptr<devtools::SharedBrowser> browser_;
  std::shared_ptr<Page> page_;
  int subscription_ = 0;
  int closedListener_ = 0;
  int generation_ = 0;  // the browser start the subscriptions were made on
  // Cleared when this goes: callbacks still owed by the client then do nothing.
  std::shared_ptr<ChromiumBrowser*> self_ = std::make_shared<ChromiumBrowser*>(this);
};

}  // namespace platform
