#include "hub/GameplayController.h"

#include <cmath>

#include "backend/ServerConnectionController.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"
#include "hub/MainMenuController.h"
#include "hub/ValuesPasser.h"
#include "platform/Services.h"
#include "platform/browser/BrowserOptions.h"
#include "engine/scenefile/Registry.h"
#include "hub/Registrations.h"

namespace velmora {
namespace {

constexpr float kPendingCartoonWaitSeconds = 2.0f;

MainMenuController* Menu() { return MainMenuController::Instance.get().get(); }

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

void Landscape() { engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft); }

}  // namespace

platform::BrowserOptions GameplayController::PageOptions() {
  platform::BrowserOptions o;
  o.insets = {0, 0, 0, 0};
  o.pageTitle = "page";  // never shown: the top bar is hidden
  o.backButtonText = std::nullopt;
  o.barBackgroundColor = o.barTextColor = o.browserBackgroundColor = o.loadingIndicatorColor = "#00ffffff";
  o.showUrlAsTitle = false;
  o.hideTopBar = true;
  o.pinchAndZoom = false;
  o.usePlaybackAudioCategory = false;
  o.keepPortrait = false;
  o.keepLandscape = false;
  o.backKeyToApp = true;
  o.allowMixedContent = true;
  o.webContentsDebugging = false;
  o.wideViewPort = false;
  o.hideDefaultSpinner = true;
  o.hideHistoryButtons = false;
  o.loadWithOverviewMode = false;
  return o;
}

int GameplayController::SecondsSinceStart() {
  return static_cast<int>(std::floor(engine::Time::unscaledTime()));
}

bool GameplayController::WithinGap(const MainMenuController& menu, int now) {
  return menu.AdsOpenTime != 0 && now - menu.AdsOpenTime <= menu.SelectedAD.wait;
}

void GameplayController::ReportShowing(MainMenuController& menu) {
  if (ServerConnectionController* server = ServerConnectionController::Instance.get().get())
    server->AdsShowEvent(menu.SelectedAD.id, menu.SelectedAD.icon, [](const ServerResponse&) {});
}

void GameplayController::OpenHtmlGame(std::string url) {
  url += "&reference_id=" + ValuesPasser::GetFirstOpenDate();
  if (MainMenuController* menu = Menu()) {
    menu->SetLoader(true);
    SetShown(menu->GamesDetailsUI, false);
  }
  if (!ValuesPasser::instanceUrl->empty()) {
    StartRoutine(OpenAfterPendingWait(std::move(url)));
    return;
  }
  ShowAd();
  StartRoutine(OpenPage(std::move(url)));
}

engine::Routine GameplayController::OpenAfterPendingWait(std::string url) {
  co_await engine::Seconds{kPendingCartoonWaitSeconds};
  ShowAd();
  co_await OpenPage(std::move(url));
}

engine::Routine GameplayController::OpenPage(std::string url) {
  const MainMenuController* chosen = Menu();
  co_await engine::Seconds{chosen ? chosen->SelectedAD.duration_start : 0};
  MainMenuController* menu = Menu();
  if (menu) SetShown(menu->AdsBanner, false);
  const engine::Ref<GameplayController> self(this);
  platform::BrowserListener listener;
  listener.closed = [self] {
    if (self) self->OnBrowserClosed();
  };
  listener.backKey = [self] {
    if (self) self->OnAndroidBackButton();
  };
  // The page's own close control and a won game send "close_me": the page closes, and the runner brings the
  // menu back as for any close.
  listener.message = [](const std::string& text) {
    if (text.find("close_me") != std::string::npos) platform::Services::browser().Close();
  };
  platform::Services::browser().OpenFullScreen(url, PageOptions(), std::move(listener));
}

void GameplayController::ShowAd() {
  MainMenuController* menu = Menu();
  if (!menu) return;
  const int now = SecondsSinceStart();
  if (WithinGap(*menu, now)) return;
  if (menu->adLoadState == 2) {
    if (!menu->SelectedAD.sound_start.empty()) menu->StartRoutine(menu->PlaySound(menu->SelectedAD.sound_start));
    ReportShowing(*menu);
    SetShown(menu->AdsBanner, true);
    menu->AdsOpenTime = now;
    menu->adLoadState = 0;
    menu->StartSetOurAdsIcon_v2();
  } else if (menu->adLoadState == 3) {
    menu->StartSetOurAdsIcon_v2();
  }
}

void GameplayController::OnBrowserClosed() {
  MainMenuController* menu = Menu();
  if (!ValuesPasser::instanceUrl->empty()) {
    ValuesPasser::instanceUrl = std::string();
    ValuesPasser::LastAnimClick = 0;
    if (menu) menu->LoadCategoriesNew();
  }
  if (menu) menu->SetLoader(false);
  Landscape();
  StartRoutine(ShowEndBanner());
}

engine::Routine GameplayController::ShowEndBanner() {
  MainMenuController* menu = Menu();
  if (!menu) co_return;
  const int now = SecondsSinceStart();
  if (WithinGap(*menu, now)) co_return;
  if (menu->adLoadState != 2) {
    if (menu->adLoadState == 3) menu->StartSetOurAdsIcon_v2();
    co_return;
  }
  SetShown(menu->AdsBanner, true);
  if (!menu->SelectedAD.sound_end.empty()) menu->StartRoutine(menu->PlaySound(menu->SelectedAD.sound_end));
  ReportShowing(*menu);
  menu->AdsOpenTime = now;
  menu->adLoadState = 0;
  menu->StartSetOurAdsIcon_v2();
  co_await engine::Seconds{menu->SelectedAD.duration_end};
  if (MainMenuController* after = Menu()) SetShown(after->AdsBanner, false);
}

void GameplayController::OnAndroidBackButton() {
  MainMenuController* menu = Menu();
  if (menu && menu->loadingOverlayShown()) return;
  platform::Services::browser().Close();
  if (menu) menu->SetLoader(false);
  Landscape();
}

}  // namespace velmora

void RegisterGameplayController(engine::scenefile::Registry& r) {
  using velmora::GameplayController;
  r.Register<GameplayController>("GameplayController")
      .Method("OpenHtmlGame", &GameplayController::OpenHtmlGame)
      .Method("ShowAd", &GameplayController::ShowAd)
      .Method("OnBrowserClosed", &GameplayController::OnBrowserClosed)
      .Method("OnAndroidBackButton", &GameplayController::OnAndroidBackButton);
}
