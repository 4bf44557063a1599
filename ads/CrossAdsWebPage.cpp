// The list's promoted web page, opened full screen in the in-app browser, and the page's "close_me".
#include "ads/CrossAds.h"
#include "engine/core/Log.h"

namespace CrossAd {

namespace {
using engine::ScreenOrientation;

// Any value other than the two portrait ones counts as not portrait, so both openers treat it as
// landscape.
bool IsPortrait(ScreenOrientation o) {
  return o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown;
}

// Longest page-script message looked at.
constexpr size_t kMaxMessageBytes = 64 * 1024;
}  // namespace

// The screen is turned only when the wanted orientation differs from int_orientation. With
// webview_orientation 2 and int_orientation Portrait, it turns to LandscapeLeft and keepLandscape
// is set; if int_orientation is not portrait, neither happens.
void CrossAds::OpenAppUrl() {
  // Any other orientation value wants neither, so the screen stays as it is.
  const bool landscape = webview_orientation == 2;
  const bool portrait = webview_orientation == 1;
  PromotedPageBrowser::Options options;
  if (landscape && IsPortrait(int_orientation)) {
    engine::Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    options.keepLandscape = true;
  }
  if (portrait && !IsPortrait(int_orientation)) {
    engine::Screen::SetOrientation(ScreenOrientation::Portrait);
    options.keepPortrait = true;
  }
  if (webviewurl.empty()) return;
  // This local pointer keeps the browser alive for the length of the call.
  std::shared_ptr<PromotedPageBrowser> page = browser.get();
  if (!page) {
    engine::Debug::LogWarning("CrossAds: no in-app browser to open the promoted page");
    return;
  }
  // The page may send a message after this display is gone; the Ref then gives null and the
  // message is dropped.
  engine::Ref<CrossAds> self(this);
  page->Open(webviewurl, options, [self](const std::string& message) {
    if (CrossAds* display = self.get()) display->OnMessageFromJS(message);
  });
}

// Works as OpenAppUrl does, with the address and side given by the caller. A bool has no third
// value, so one of the two orientations is always wanted.
void CrossAds::OpenUrl(std::string url, bool isLandscape) {
  PromotedPageBrowser::Options options;
  if (isLandscape && IsPortrait(int_orientation)) {
    engine::Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    options.keepLandscape = true;
  }
  if (!isLandscape && !IsPortrait(int_orientation)) {
    engine::Screen::SetOrientation(ScreenOrientation::Portrait);
    options.keepPortrait = true;
  }
  if (url.empty()) return;
  std::shared_ptr<PromotedPageBrowser> page = browser.get();
  if (!page) {
    engine::Debug::LogWarning("CrossAds: no in-app browser to open " + url);
    return;
  }
  engine::Ref<CrossAds> self(this);
  page->Open(url, options, [self](const std::string& message) {
    if (CrossAds* display = self.get()) display->OnMessageFromJS(message);
  });
}

void CrossAds::OnMessageFromJS(std::string jsMessage) {
  if (jsMessage.size() > kMaxMessageBytes) return;
  // The words may stand anywhere in the message, so a message that wraps them in other text closes
  // the page too.
  if (jsMessage.find("close_me") == std::string::npos) return;
  if (std::shared_ptr<PromotedPageBrowser> page = browser.get()) page->Close();
  // The openers turn the screen without changing int_orientation, so it still holds the
  // orientation to return to. This runs even when there is no browser left to close.
  engine::Screen::SetOrientation(int_orientation);
}

}  // namespace CrossAd
