#pragma once
// The web-game runner: opens a content page full screen in the in-app browser over the menu, framed by the
// menu's promotion banner before the page opens and after it closes, and brings the menu back when the
// browser closes. Every opened address carries the date the app was first opened.
#include <string>

#include "engine/object/Component.h"
#include "engine/routine/Routine.h"

namespace platform {
struct BrowserOptions;
}

namespace velmora {

class MainMenuController;

class GameplayController : public engine::Component {
 public:
  // `url` already ends with the campaign suffix.
  void OpenHtmlGame(std::string url);
  // The start banner, when one is ready and the least gap since the last showing has passed.
  void ShowAd();
  void OnBrowserClosed();
  void OnAndroidBackButton();

  // The options every content page opens with.
  static platform::BrowserOptions PageOptions();

 private:
  engine::Routine OpenAfterPendingWait(std::string url);
  engine::Routine OpenPage(std::string url);
  engine::Routine ShowEndBanner();
  // The banner was shown too recently for the chosen promotion.
  static bool WithinGap(const MainMenuController& menu, int now);
  static int SecondsSinceStart();
  void ReportShowing(MainMenuController& menu);
};

}  // namespace velmora
