#include "app/SubsystemLinks.h"

#include <memory>
#include <string>

#include "ads/CrossAds.h"
#include "ads/TvCrossAds.h"
#include "appstate/ValuesPasser.h"
#include "backend/BackendDefaults.h"
#include "backend/ServerConnectionController.h"
#include "cartoons/TvVideoManager.h"
#include "cartoons/UniwebviewManager.h"
#include "hub/MainMenuController.h"
#include "platform/Services.h"
#include "platform/browser/InAppBrowser.h"

namespace {

// The promoted web page opens in the app's one in-app browser.
class PromotedPageInAppBrowser : public CrossAd::PromotedPageBrowser {
 public:
  void Open(const std::string& address, const Options& options,
            std::function<void(const std::string&)> onMessage) override {
    platform::BrowserOptions o;
    o.hideTopBar = true;
    o.backKeyToApp = false;  // the back key is left to the page
    o.allowMixedContent = true;
    o.keepLandscape = options.keepLandscape;
    o.keepPortrait = options.keepPortrait;
    platform::BrowserListener listener;
    listener.message = std::move(onMessage);
    platform::Services::browser().OpenFullScreen(address, o, std::move(listener));
  }
  void Close() override { platform::Services::browser().Close(); }
};

}  // namespace

// Each link looks its instances up when used: they come and go with the scenes.
void LinkSubsystems() {
  using velmora::MainMenuController;
  const auto liveMenu = [] { return MainMenuController::Instance.get().get(); };
  velmora::ServerConnectionController::menu = {
      [liveMenu] {
        const MainMenuController* menu = liveMenu();
        return menu ? menu->HostUrl : std::string();
      },
      [liveMenu] {
        const MainMenuController* menu = liveMenu();
        return menu ? menu->appVersion : velmora::backend_defaults::kMenuAppVersion;
      },
  };
  velmora::ValuesPasser::menuSwitches = {
      [liveMenu] {
        if (MainMenuController* menu = liveMenu()) menu->enableCheat();
      },
      [liveMenu] {
        if (MainMenuController* menu = liveMenu()) menu->enableDebug();
      },
  };
  // The menu returns to the scene the mini TV left when it is itself left.
  MainMenuController::cartoonView = {[] { return UniwebviewManager::LastSceneIndex(); },
                                     [](int32_t index) { UniwebviewManager::SetLastSceneIndex(index); }};
  TvVideoManager::promotion = {[] {
    advertising::TvCrossAds* promotion = advertising::TvCrossAds::instance.get().get();
    return promotion ? promotion->BannerScenesName : std::string();
  }};
  advertising::TvCrossAds::tv = {
      [] {
        UniwebviewManager* cartoons = UniwebviewManager::instance.get().get();
        return !cartoons || cartoons->tvtoonslist.empty();
      },
      [] {
        if (UniwebviewManager* cartoons = UniwebviewManager::instance.get().get())
          if (engine::GameObject* panel = cartoons->tvPanel.get()) panel->SetActive(false);
        if (TvVideoManager* tv = TvVideoManager::instance.get().get()) tv->StopVideo();
      },
      [] {
        TvVideoManager* tv = TvVideoManager::instance.get().get();
        // The scenes keep the TV's panel hidden, and with it the screen whose manager registers when it starts:
        // the first time, the panel is shown so that the screen starts and can prepare its clip.
        if (!tv)
          if (UniwebviewManager* cartoons = UniwebviewManager::instance.get().get())
            if (engine::GameObject* panel = cartoons->tvPanel.get())
              if ((tv = panel->GetComponentInChildren<TvVideoManager>(true))) panel->SetActive(true);
        if (tv) tv->ShowVideo();
      },
      [] {
        if (UniwebviewManager* cartoons = UniwebviewManager::instance.get().get()) cartoons->FetchTvListAgain();
      },
  };
  CrossAd::CrossAds::browser = std::make_shared<PromotedPageInAppBrowser>();
}
