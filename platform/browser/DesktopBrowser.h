#pragma once
// The in-app browser on a desktop until a real one is wired in: it logs the address it is asked to show and
// keeps it for the window to draw as a page card. The page ends when the app closes it or when the player's
// script (standing in for the user) does.
#include <string>

#include "platform/browser/InAppBrowser.h"

namespace platform {

class DesktopBrowser final : public InAppBrowser {
 public:
  // The player's script: close the page, press the back key, send a message as the page would.
  void CloseFromScript() { PageClosed(); }
  void BackKeyFromScript() { BackKeyPressed(); }
  void MessageFromScript(const std::string& text) { ScriptMessage(text); }

 protected:
  void ShowPage(const std::string& address, const BrowserOptions& options) override;
  void HidePage() override;
};

}  // namespace platform
