#include "hub/GameplayController.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "backend/ServerConnectionController.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"
#include "hub/MainMenuController.h"
#include "appstate/ValuesPasser.h"
#include "platform/Services.h"
#include "platform/browser/BrowserOptions.h"
#include "engine/scenefile/Registry.h"
#include "hub/Registrations.h"

namespace velmora {
namespace {

constexpr float kPendingCartoonWaitSeconds = 2.0f;
// Addresses are quoted in log lines up to this length.
constexpr size_t kLoggedAddressChars = 200;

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

bool GameplayController::MenuLeaving() {
  const MainMenuController* menu = Menu();
  return menu && menu->leaving();
}

bool GameplayController::IsWebAddress(std::string_view url) {
  auto startsWith = [url](std::string_view scheme) {
    return url.size() >= scheme.size() &&
           std::equal(scheme.begin(), scheme.end(), url.begin(), [](char a, char b) {
             return a == std::tolower(static_cast<unsigned char>(b));
           });
  };
  return startsWith("http://") || startsWith("https://");
}

int32_t GameplayController::BannerSeconds(int32_t fromServer, std::string_view which) {
  const int32_t held = std::clamp(fromServer, kMinBannerSeconds, kMaxBannerSeconds);
  if (held != fromServer)
    engine::Debug::LogWarning("Runner: the promotion's " + std::string(which) + " of " + std::to_string(fromServer) +
                              " s is held to " + std::to_string(held) + " s");
  return held;
}

void GameplayController::OpenHtmlGame(std::string url) {
  if (MenuLeaving()) {
    engine::Debug::Log("Runner: the menu is being left; no page opens");
    return;
  }
  if (!IsWebAddress(url)) {
    engine::Debug::LogWarning("Runner: \"" + url.substr(0, kLoggedAddressChars) +
                              "\" is not an http or https address; it does not open");
    // A cartoon asked for by another scene ends here too, so a retry shows the catalogue.
    MainMenuController::EndPendingCartoon();
    if (MainMenuController* menu = Menu()) menu->FailedToConnect();
    return;
  }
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
  co_await engine::Seconds{chosen ? BannerSeconds(chosen->SelectedAD.duration_start, "duration_start") : 0};
  if (MenuLeaving()) co_return;
  MainMenuController* menu = Menu();
  if (menu) SetShown(menu->AdsBanner, false);
  const engine::Ref<GameplayController> self(this);
  const uint64_t serial = ++pageSerial_;
  platform::BrowserListener listener;
  listener.closed = [self, serial] {
    if (!self) return;
    if (self->pageSerial_ == serial) self->pageOpen_ = false;
    if (!MenuLeaving()) self->OnBrowserClosed();
  };
  listener.backKey = [self] {
    if (self && !MenuLeaving()) self->OnAndroidBackButton();
  };
  // The page's own close control and a won game send "close_me": the page closes, and the runner brings the
  // menu back as for any close.
  listener.message = [](const std::string& text) {
    if (text.find("close_me") != std::string::npos) platform::Services::browser().Close();
  };
  pageOpen_ = true;
  platform::Services::browser().OpenFullScreen(url, PageOptions(), std::move(listener));
}

void GameplayController::ClosePage() {
  if (!pageOpen_) return;
  pageOpen_ = false;
  platform::Services::browser().Close();
}

void GameplayController::EndVisit() {
  StopAllRoutines();
  ClosePage();
}

void GameplayController::OnDestroy() { ClosePage(); }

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
  co_await engine::Seconds{BannerSeconds(menu->SelectedAD.duration_end, "duration_end")};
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
