#pragma once
// An in-app browser for tests: records what the app opened and closed, and lets the test act as the user,
// the device or the page.
#include <string>
#include <vector>

#include "platform/browser/InAppBrowser.h"

namespace platform {

class ScriptedBrowser final : public InAppBrowser {
 public:
  struct Opening {
    std::string address;
    BrowserOptions options;
  };

  // The user closes the page (or the page closes itself).
  void UserCloses() { PageClosed(); }
  void PressBackKey() { BackKeyPressed(); }
  void PageSends(const std::string& text) { ScriptMessage(text); }

  std::vector<Opening> openings;
  int hideCount = 0;  // pages taken off the screen, however they ended

 protected:
  void ShowPage(const std::string& address, const BrowserOptions& options) override {
    openings.push_back({address, options});
  }
  void HidePage() override { ++hideCount; }
};

}  // namespace platform
