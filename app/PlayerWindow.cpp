/*
 * Gets the window module's entry point, opens the window with it, and builds the callbacks through
 * which the window shows and drives the toast, the browser page, ads, banners and web views.
 * LoadWindowModule comes first and its pointer goes into OpenPlayerWindow; a headless run carries
 * a null through both and ends with no window and no failure. The overlay callbacks ask the
 * platform services afresh at each call, and several use dynamic_cast to learn which
 * implementation is running. The web view callback alone keeps state between calls, its decoded
 * pictures.
 */
#include "app/PlayerWindow.h"

#include <map>
#include <span>

#include "engine/core/Log.h"
#include "engine/core/Modules.h"
#include "engine/core/Screen.h"
#include "platform/Services.h"
#include "platform/adnetworks/SimulatedAdNetworks.h"
#include "platform/webview/DesktopWebView.h"
#include "platform/browser/ChromiumBrowser.h"
#include "platform/browser/DesktopBrowser.h"
#include "platform/webview/ChromiumWebView.h"
#include "platform/toast/DesktopToast.h"

namespace storybook {

// The headless result is a success that holds a null pointer, so callers must test ok() for
// failure and the pointer itself for "no window".
Result<window::OpenPlayerWindowFn> LoadWindowModule(const PlayerOptions& o) {
  if (o.headless) return window::OpenPlayerWindowFn{};
  std::string error;
  void* entry = engine::ModuleSymbol(window::kWindowModule, window::kWindowModuleEntry, &error);
  if (!entry) return Result<window::OpenPlayerWindowFn>::Failure(error);
  // Nothing checks this cast: the module's entry must have exactly the signature of
  // OpenPlayerWindowFn.
  return reinterpret_cast<window::OpenPlayerWindowFn>(entry);
}

Result<std::unique_ptr<window::PlayerWindow>> OpenPlayerWindow(window::OpenPlayerWindowFn open, const PlayerOptions& o) {
  // Again a success holding null; a null from open() further down is a failure instead.
  if (!open) return std::unique_ptr<window::PlayerWindow>();
  window::WindowOptions options;
  options.mode = o.offscreen ? window::WindowOptions::Mode::Offscreen : window::WindowOptions::Mode::Auto;
  options.placementFile = o.dataDir / "window.json";
  std::string error;
  std::unique_ptr<window::PlayerWindow> host(open(options, &error));
  if (!host) return Result<std::unique_ptr<window::PlayerWindow>>::Failure(error);
  // The local is moved into the Result, as a unique_ptr cannot be copied.
  return host;
}

// The callbacks capture no service, so they may outlive a change of services.
window::WindowOverlays DesktopOverlays() {
  window::WindowOverlays overlays;
  overlays.toast = []() -> std::optional<std::string> {
    auto* toast = dynamic_cast<platform::DesktopToast*>(&platform::Services::toast());
    if (!toast) return std::nullopt;
    auto shown = toast->Current();
    if (!shown) return std::nullopt;
    return shown->text;
  };
  overlays.page = []() -> std::optional<window::PageCard> {
    const platform::InAppBrowser& browser = platform::Services::browser();
    const std::string* address = browser.currentAddress();
    if (!address) return std::nullopt;
    const platform::BrowserOptions* options = browser.currentOptions();
    // The address stands in as the title when the page has no options or its options ask for it.
    std::string title = options && !options->showUrlAsTitle ? options->pageTitle : *address;
    return window::PageCard{std::move(title), *address};
  };
  overlays.closePage = [] {
    if (auto* browser = dynamic_cast<platform::DesktopBrowser*>(&platform::Services::browser()))
      browser->CloseFromScript();
    if (auto* browser = dynamic_cast<platform::ChromiumBrowser*>(&platform::Services::browser()))
      browser->CloseFromScript();
  };
  // The stand-in has no page history: the back key closes the page unless the app takes it.
  overlays.backKey = [] {
    if (auto* chromium = dynamic_cast<platform::ChromiumBrowser*>(&platform::Services::browser()))
      return chromium->BackKeyFromScript();
    auto* browser = dynamic_cast<platform::DesktopBrowser*>(&platform::Services::browser());
    if (!browser) return;
    const platform::BrowserOptions* options = browser->currentOptions();
    // A page opened without options is closed.
    if (options && options->backKeyToApp) browser->BackKeyFromScript();
    else browser->CloseFromScript();
  };
  overlays.ad = []() -> std::optional<window::AdPlaceholder> {
    std::shared_ptr<platform::SimulatedAdNetworks> networks = platform::Services::simulatedAdNetworks();
    if (!networks) return std::nullopt;
    std::optional<platform::ShownAd> ad = networks->stage().current();
    if (!ad) return std::nullopt;
    return window::AdPlaceholder{std::string(platform::AdNetworkName(ad->network)), ad->secondsLeft, ad->closeEnabled};
  };
  overlays.closeAd = [] {
    // The shared_ptr declared in the condition keeps the networks alive until PressClose returns.
    if (std::shared_ptr<platform::SimulatedAdNetworks> networks = platform::Services::simulatedAdNetworks())
      networks->stage().PressClose();
  };
  overlays.banners = [] {
    std::vector<window::BannerStrip> strips;
    std::shared_ptr<platform::SimulatedAdNetworks> networks = platform::Services::simulatedAdNetworks();
    if (!networks) return strips;
    for (const platform::ShownBanner& b : networks->stage().banners()) {
      window::BannerStrip strip;
      // The edge and side are carried over by number, so the enumerators here and in the
      // platform's banner type must keep equal values.
      strip.edge = static_cast<window::BannerStrip::Edge>(b.edge);
      strip.side = static_cast<window::BannerStrip::Side>(b.side);
      strip.width = b.width;
      strip.height = b.height;
      strip.network = std::string(platform::AdNetworkName(b.network));
      strips.push_back(std::move(strip));
    }
    return strips;
  };
  // The newest picture decoded per view; a view whose frame did not change keeps its texture, so nothing is
  // uploaded again.
  struct Decoded {
    // A fresh entry starts at 0, so a view's first picture is decoded only if its serial is not 0.
    uint64_t serial = 0;
    std::shared_ptr<const engine::Texture> texture;
  };
  // Shared, so that the callback can change the map although its captures are const, and copies of
  // the callback use one cache.
  auto pictures = std::make_shared<std::map<const void*, Decoded>>();
  overlays.webViews = [pictures] {
    std::vector<window::WebViewCard> cards;
    const float screenHeight = static_cast<float>(engine::Screen::height());
    if (auto* chromium = dynamic_cast<platform::ChromiumWebViewService*>(&platform::Services::webView())) {
      // Rebuilt from the views shown now and swapped in at the end. An entry whose view is no
      // longer shown is dropped with its hold on the texture, so the address used as key does not
      // go on standing for a view that has gone.
      std::map<const void*, Decoded> kept;
      for (platform::ChromiumWebView* v : chromium->Shown()) {
        const platform::WebViewFrame f = v->frame();
        Decoded d = (*pictures)[v];
        const platform::WebViewPicture p = v->picture();
        if (p.jpeg && p.serial != d.serial) {
          // The serial is noted before decoding: a picture that cannot be decoded is not tried
          // again at each call, and the view keeps its previous texture.
          d.serial = p.serial;
          if (std::optional<engine::Texture> t = engine::Texture::DecodeAppPicture(std::span<const uint8_t>(*p.jpeg)))
            d.texture = std::make_shared<const engine::Texture>(std::move(*t));
        }
        // Turns a frame measured from the bottom left into one measured from the top left: on a
        // screen 1080 high, a frame at y 100 and 300 high gets 1080 - 100 - 300 = 680. The texture
        // is null until a first picture has been decoded.
        cards.push_back({{f.x, screenHeight - f.y - f.height, f.width, f.height}, v->url(), d.texture});
        kept[v] = d;
      }
      *pictures = std::move(kept);
      return cards;
    }
    auto* views = dynamic_cast<platform::DesktopWebViewService*>(&platform::Services::webView());
    if (!views) return cards;
    for (const platform::ShownWebView& v : views->Shown())
      // The view's frame has its origin at the bottom left, the window's at the top left.
      cards.push_back({{v.frame.x, screenHeight - v.frame.y - v.frame.height, v.frame.width, v.frame.height}, v.url, {}});
    return cards;
  };
  // The same order as the cards drawn: the shown views, oldest first.
  overlays.webViewPointer = [](std::size_t index, window::WebViewPointer kind, float x, float y) {
    auto* chromium = dynamic_cast<platform::ChromiumWebViewService*>(&platform::Services::webView());
    if (!chromium) return;
    const std::vector<platform::ChromiumWebView*> shown = chromium->Shown();
    // The list is read anew here and may be shorter than when the cards were made.
    if (index >= shown.size()) return;
    using P = platform::ChromiumWebView::Pointer;
    shown[index]->DispatchPointer(kind == window::WebViewPointer::Down ? P::Down : kind == window::WebViewPointer::Up ? P::Up : P::Move,
                                  x, y);
  };
  return overlays;
}

}  // namespace storybook
