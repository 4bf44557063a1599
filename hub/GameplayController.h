#pragma once
// The web-game runner: opens a content page full screen in the in-app browser over the menu, framed by the
// menu's promotion banner before the page opens and after it closes, and brings the menu back when the
// browser closes. Every opened address carries the date the app was first opened.
#include <cstdint>
#include <string>
#include <string_view>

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
  // The menu is being left: the waits end here and a page of this runner closes.
  void EndVisit();

  // A promotion's banner stays between these many seconds; the server's value is held to them.
  static constexpr int32_t kMinBannerSeconds = 0;
  static constexpr int32_t kMaxBannerSeconds = 30;
  static int32_t BannerSeconds(int32_t fromServer, std::string_view which);
  // Only web pages open in the in-app browser.
  static bool IsWebAddress(std::string_view url);

  // The options every content page opens with.
  static platform::BrowserOptions PageOptions();

 protected:
  void OnDestroy() override;

 private:
  engine::Routine OpenAfterPendingWait(std::string url);
  engine::Routine OpenPage(std::string url);
  engine::Routine ShowEndBanner();
  // The banner was shown too recently for the chosen promotion.
  static bool WithinGap(const MainMenuController& menu, int now);
  static int SecondsSinceStart();
  void ReportShowing(MainMenuController& menu);
  // The menu is gone or being left: nothing may open any more.
  static bool MenuLeaving();
  void ClosePage();

  // This runner's page is open in the browser; each opening has its own number.
  bool pageOpen_ = false;
  uint64_t pageSerial_ = 0;
};

}  // namespace velmora
