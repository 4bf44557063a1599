#include "app/PlayerWindow.h"

#include "engine/core/Log.h"
#include "platform/Services.h"
#include "platform/browser/DesktopBrowser.h"
#include "platform/toast/DesktopToast.h"

namespace storybook {

std::unique_ptr<window::WindowHost> OpenPlayerWindow(const PlayerOptions& o) {
  if (o.headless) return nullptr;
  window::WindowOptions options;
  options.mode = o.offscreen ? window::WindowOptions::Mode::Offscreen : window::WindowOptions::Mode::Auto;
  std::string error;
  auto host = window::WindowHost::Create(options, &error);
  if (!host) engine::Debug::LogError("Player: running without a window: " + error);
  return host;
}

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
    std::string title = options && !options->showUrlAsTitle ? options->pageTitle : *address;
    return window::PageCard{std::move(title), *address};
  };
  overlays.closePage = [] {
    if (auto* browser = dynamic_cast<platform::DesktopBrowser*>(&platform::Services::browser()))
      browser->CloseFromScript();
  };
  // The stand-in has no page history: the back key closes the page unless the app takes it.
  overlays.backKey = [] {
    auto* browser = dynamic_cast<platform::DesktopBrowser*>(&platform::Services::browser());
    if (!browser) return;
    const platform::BrowserOptions* options = browser->currentOptions();
    if (options && options->backKeyToApp) browser->BackKeyFromScript();
    else browser->CloseFromScript();
  };
  return overlays;
}

}  // namespace storybook
