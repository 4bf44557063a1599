#pragma once
// How a page is shown full screen in the in-app browser. Optional values left unset take the browser's
// defaults.
#include <optional>
#include <string>

namespace platform {

struct BrowserInsets {
  int top = 0;
  int left = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const BrowserInsets&, const BrowserInsets&) = default;
};

struct BrowserOptions {
  BrowserInsets insets;
  std::string pageTitle;
  std::optional<std::string> backButtonText;  // none: no back button text
  // Colours as "#aarrggbb".
  std::string barBackgroundColor = "#ff000000";
  std::string barTextColor = "#ffffffff";
  std::string browserBackgroundColor = "#ffffffff";
  std::string loadingIndicatorColor = "#ff808080";
  bool showUrlAsTitle = false;
  bool hideTopBar = false;
  bool pinchAndZoom = true;
  bool usePlaybackAudioCategory = false;
  bool keepPortrait = false;
  bool keepLandscape = false;
  // The device's back key is reported to the app instead of going back in the page's history.
  bool backKeyToApp = false;
  bool allowMixedContent = false;
  bool webContentsDebugging = false;
  bool wideViewPort = false;
  bool hideDefaultSpinner = false;
  bool hideHistoryButtons = false;
  bool loadWithOverviewMode = false;
  std::optional<int> titleFontSize;
  std::optional<int> buttonFontSize;
  std::optional<int> titleLeftRightPadding;
  std::optional<int> barMargin;
  std::optional<int> buttonSpacing;
  friend bool operator==(const BrowserOptions&, const BrowserOptions&) = default;
};

}  // namespace platform
