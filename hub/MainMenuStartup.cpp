// Start-up of the menu: the link race, the screens, the version check; the failure screen, the back key,
// leaving and reloading the menu, and the developer switches.
#include <boost/json/value.hpp>

#include "backend/ServerConnectionController.h"
#include "engine/core/Log.h"
#include "engine/core/RandomSource.h"
#include "engine/core/Screen.h"
#include "engine/http/Http.h"
#include "engine/input/Input.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Resources.h"
#include "engine/object/GameObject.h"
#include "engine/object/PathLookup.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "hub/GameplayController.h"
#include "hub/HostLink.h"
#include "appstate/JsonConversions.h"
#include "hub/MainMenuController.h"
#include "hub/Manager.h"
#include "appstate/ValuesPasser.h"
#include "platform/Services.h"
#include "shell/AnalyticsManager.h"
#include "shell/LoadingUIController.h"
#include "engine/scenefile/Registry.h"
#include "hub/Registrations.h"
#include "engine/media/AudioClip.h"
#include "engine/ui/Image.h"

namespace velmora {

// Brings the menu up and takes it down again. Start sends two link requests at once; the first
// valid answer supplies the hub host and leads through InitialiseMenu to CheckVersion, whose good
// answer starts LoadCategoriesNew. Two failed links or a failed version check end in
// FailedToConnect, where the player can restart the scene or leave it. Leave picks the next scene
// from what Start and the statics have remembered, while restarting_ lets OnDestroy tell a reload
// from a departure.
engine::AppStatic<engine::Ref<MainMenuController>> MainMenuController::Instance;
engine::AppStatic<engine::Event<>> MainMenuController::OnVelmoraStart;
engine::AppStatic<engine::Event<>> MainMenuController::OnVelmoraExit;
engine::AppStatic<MainMenuController::CartoonViewReturn> MainMenuController::cartoonView;
// Set together with starRateReturnScene by RequestStarRate before the menu loads, and cleared by
// Start, so one request serves one visit.
engine::AppStatic<bool> MainMenuController::starRateRequested;
engine::AppStatic<int32_t> MainMenuController::starRateReturnScene;

namespace {

constexpr int32_t kAppVersion = 45;
constexpr int kLinkTimeoutSeconds = 20;
constexpr std::string_view kLinkPath = "/velmoralink.txt";
constexpr std::string_view kMenuScene = "VelmoraScene";
constexpr const char* kPictureSets[] = {"BaseClient/Sprites/Courses/Backgrounds", "BaseClient/Sprites/Courses/Icons",
                                        "BaseClient/Sprites/Lessons"};

engine::Vector3 Uniform(float s) { return {s, s, s}; }

// The cross-promotion overlay's second child is hidden while the menu shows.
void ShowCrossAdsChild(bool shown) {
  engine::GameObject* cross = engine::GameObject::Find("CrossAds");
  if (cross && cross->transform().childCount() > 1) cross->transform().GetChild(1)->gameObject()->SetActive(shown);
}

void SetExitOrientation(const ValuesPasser* values) {
  // Zero, or no ValuesPasser at all, gives portrait; every other value gives landscape.
  const bool landscape = values && values->ExitOrientation != 0;
  engine::Screen::SetOrientation(landscape ? engine::ScreenOrientation::LandscapeLeft
                                           : engine::ScreenOrientation::Portrait);
}

// The remembered return scene of the cartoon web view, forgotten as it is taken; 0 for none.
int32_t TakeReturnScene() {
  const MainMenuController::CartoonViewReturn& view = MainMenuController::cartoonView.get();
  // Both hooks may be unset. Without the getter there is no return scene, and the setter is called
  // only when there is an index to clear.
  if (!view.lastSceneIndex) return 0;
  const int32_t index = view.lastSceneIndex();
  if (index != 0 && view.setLastSceneIndex) view.setLastSceneIndex(0);
  return index;
}

// A reference that resolves to nothing is skipped, so callers need not test for a missing object.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

}  // namespace

void SendMenuEvent(const std::string& name) {
  if (shell::AnalyticsManager* analytics = shell::AnalyticsManager::instance.get().get()) analytics->SendEvent(name);
}

// Null while no ValuesPasser exists; the callers here test for that and fall back to a default.
ValuesPasser* MainMenuController::values() const { return ValuesPasser::Instance.get().get(); }

engine::GameObject* MainMenuController::Lookup(std::string_view path) const {
  return engine::LookUpPath(*transform(), path, "Menu");
}

// Publishes this menu through Instance, which RequestStarRate uses to choose between showing the
// popup directly and loading the menu scene. An audioSource set by the scene file is kept; only an
// empty one is filled from this object.
void MainMenuController::Awake() {
  Instance = engine::Ref<MainMenuController>(this);
  appVersion = kAppVersion;
  if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

// The address and the click that belongs to it are cleared as a pair. With no address pending,
// LastAnimClick is left as it is.
void MainMenuController::EndPendingCartoon() {
  if (ValuesPasser::instanceUrl->empty()) return;
  ValuesPasser::instanceUrl = std::string();
  ValuesPasser::LastAnimClick = 0;
}

// The address Start copied into startCartoon_ tells an old request from a new one. If the menu
// started with "a" and the value is still "a", it is cleared; a "b" set in the meantime stays. A
// restart keeps even the old one, so the fresh menu can still serve it.
void MainMenuController::OnDestroy() {
  // However the menu went, the cartoon it was asked to open must not open at the next visit. One asked
  // for while it ran (the mini TV loads the menu afresh with its clip) is the next visit's.
  if (!restarting_ && !ValuesPasser::instanceUrl->empty() && ValuesPasser::instanceUrl.get() == startCartoon_)
    EndPendingCartoon();
}

void MainMenuController::Start() {
  // The request moves into this instance before the statics are reset. ratingReturn_ stays 0
  // without a request, so a leftover scene index cannot steer Leave.
  ratingPending_ = starRateRequested.get();
  ratingReturn_ = ratingPending_ ? starRateReturnScene.get() : 0;
  starRateRequested = false;
  starRateReturnScene = 0;
  startCartoon_ = ValuesPasser::instanceUrl.get();
  if (OnVelmoraStart->listenerCount() > 0) OnVelmoraStart->Invoke();
  ShowCrossAdsChild(false);
  if (engine::GameObject* r = Reporter.get()) r->SetActive(false);

  // Only the objects needed for waiting and failing are looked up this early, because the link
  // requests may fail before anything else is ready. LookUpScreens lists them again with the rest.
  LoadingUI = Lookup("MenuCanvas/LoadingUI");
  SetLoadingOverlay(false);
  Loader = Lookup("MenuCanvas/Loader");
  BlackPanel = Lookup("MenuCanvas/Loader/BlackPanel");
  FailUI = Lookup("MenuCanvas/FailUI");
  FailUIpopup = Lookup("MenuCanvas/FailUI/popup");

  // Both addresses must be in place before the routines start, since HostLinkFetch reads its own
  // by index.
  Hostlink[0] = toonsHost + std::string(kLinkPath);
  Hostlink[1] = messagesHost + std::string(kLinkPath);
  SendMenuEvent("GoogleGet1_start");
  StartRoutine(HostLinkFetch(0));
  StartRoutine(HostLinkFetch(1));
}

// One of two racing requests: fetch is 0 or 1, and 1 - fetch is its rival. HostlinkState holds -1
// for a failed request and 1 for the winner; any other value means that side has not settled the
// race. Each routine checks the rival's entry only after its own answer has arrived.
engine::Routine MainMenuController::HostLinkFetch(int fetch) {
  ShowLoadingForPending();
  engine::HttpOptions options;
  options.timeoutSeconds = kLinkTimeoutSeconds;
  options.maxBodyBytes = kMaxHostLinkBytes;  // a longer answer is no link file; cut off while it arrives
  options.logFailure = false;  // logged below with the reason
  const engine::HttpResult r = co_await engine::Http::Get(Hostlink[fetch], std::move(options));
  const std::string number = std::to_string(fetch);
  const int other = 1 - fetch;
  std::optional<std::vector<std::string>> fields;
  if (r.ok()) fields = ParseHostLink(r.body);
  if (!fields) {
    engine::Debug::LogWarning("Menu: host link " + Hostlink[fetch] + " failed: " +
                              (r.ok() ? std::string("not a valid link file") : r.error));
    SendMenuEvent("LinkGet" + number + "_fail");
    HostlinkState[fetch] = -1;
    // The first failure just records itself. If request 0 times out while 1 is still waiting,
    // nothing is shown; if 1 then fails too, it finds -1 here and raises the failure screen. If 1
    // succeeds instead, the menu starts as usual.
    if (HostlinkState[other] == -1) FailedToConnect();
    co_return;
  }
  SendMenuEvent("LinkGet" + number + "_success");
  // The rival has already won: a second valid answer is reported as an event but must not replace
  // the host or initialise the menu twice.
  if (HostlinkState[other] == 1) co_return;
  HostlinkState[fetch] = 1;
  HostUrl_ = std::move(*fields);
  HostUrl = ChooseHubHost(HostUrl_, fetch, [] { return engine::Random::Range(0, 100); });
  InitialiseMenu();
}

void MainMenuController::LookUpScreens() {
  engine::LookUpPaths(*transform(), "Menu",
                      {{"MenuCanvas/LoadingUI", LoadingUI},
                       {"MenuCanvas/Loader", Loader},
                       {"MenuCanvas/Loader/BlackPanel", BlackPanel},
                       {"MenuCanvas/FailUI", FailUI},
                       {"MenuCanvas/FailUI/popup", FailUIpopup},
                       {"MenuCanvas/GradeUI", GradeUI},
                       {"MenuCanvas/CategoriesAndGamesUI", CategoriesAndGamesUI},
                       {"MenuCanvas/CategoriesAndGamesUI/DownUI/GamesScrollView", GamesScrollView},
                       {"MenuCanvas/CategoriesAndGamesUI/GamesDetailsUI", GamesDetailsUI},
                       {"MenuCanvas/CategoriesAndGamesUI/GamesDetailsUI/Popup/Cheat", Cheat},
                       {"MenuCanvas/CategoriesAndGamesUI/GameLevelupUI", GameLevelupUI},
                       {"MenuCanvas/StarUI", StarUI, true},
                       {"MenuCanvas/StarUI/popup", StarUIpopup, true},
                       {"AdsCanvas/Panel/Full", AdsBanner}});
  // A parent given by the scene file is kept; the path is tried only when there is none.
  if (!AnimationChapterObjectParent)
    if (engine::GameObject* content = Lookup("MenuCanvas/CategoriesAndGamesUI/DownUI/GamesScrollView/Viewport/Content"))
      AnimationChapterObjectParent = &content->transform();
  PickItemList();
}

// A preselected category takes the Noback list and hides BackToCategory; otherwise, also without a
// ValuesPasser, the ordinary list is used. AnimationObjectParent moves along with the list and
// becomes null when its content is not found.
void MainMenuController::PickItemList() {
  const bool selected = values() && values()->SelectedCategory != 0;
  const std::string list = selected ? "MenuCanvas/CategoriesAndGamesUI/DownUI/CategoriesScrollViewNoback"
                                    : "MenuCanvas/CategoriesAndGamesUI/DownUI/CategoriesScrollView";
  CategoriesScrollView = Lookup(list);
  engine::GameObject* content = Lookup(list + "/Viewport/Content");
  AnimationObjectParent = content ? &content->transform() : nullptr;
  SetShown(BackToCategory, !selected);
}

// Only the winning link gets here, so this runs at most once per menu. CheckVersion comes last
// because its outcome leads on to the categories or the failure screen, and the screens have been
// looked up by then.
void MainMenuController::InitialiseMenu() {
  LookUpScreens();
  StartMenuAdBanner();
  // Loaded with the screens, for the pages the hub carries along.
  for (const char* set : kPictureSets) engine::Resources::LoadSprites(set);
  CheckVersion();
}

void MainMenuController::CheckVersion() {
  SendMenuEvent("GetJsonVersion");
  SetLoadingOverlay(true);
  // Without a backend client no answer would ever come, so this case takes the failure path at
  // once and does not leave the overlay waiting.
  ServerConnectionController* server = ServerConnectionController::Instance.get().get();
  if (!server) {
    engine::Debug::LogError("Menu: no backend client to ask for the game-data version");
    SendMenuEvent("GetJsonVersion_fail");
    FailedToConnect();
    return;
  }
  // The answer may arrive after the menu is gone. The callback therefore holds a Ref and resolves
  // it first, and does not capture this.
  const engine::Ref<MainMenuController> self(this);
  server->GetJsonDataVersion(values() ? values()->appID : std::string(), [self](const ServerResponse& response) {
    MainMenuController* menu = self.get();
    if (!menu) return;
    const boost::json::value* version = response.DataJson ? conv::Find(*response.DataJson, "version") : nullptr;
    const std::optional<int32_t> number = version ? conv::Parse(*version) : std::nullopt;
    // Success alone is not enough: a missing body, a missing "version" or a value that does not
    // parse as an integer all leave number empty and count as failure. The two warnings keep a
    // refused request apart from an unusable answer.
    if (!response.Success || !number) {
      if (response.Success) engine::Debug::LogWarning("Menu: the game-data version answer holds no integer \"version\"");
      else engine::Debug::LogWarning("Menu: the game-data version check failed: " + response.Message);
      SendMenuEvent("GetJsonVersion_fail");
      menu->FailedToConnect();
      return;
    }
    // The number is stored before LoadCategoriesNew is called, so the loading that follows can
    // rely on it.
    if (ValuesPasser* v = menu->values()) v->GameDataJsonVersion = *number;
    SendMenuEvent("GetJsonVersion_success");
    menu->LoadCategoriesNew();
  });
}

// A pending cartoon waits behind Loader, a plain visit behind the loading overlay. Both link
// routines call this, and the repeat does no harm.
void MainMenuController::ShowLoadingForPending() {
  if (!ValuesPasser::instanceUrl->empty()) SetLoader(true);
  else SetLoadingOverlay(true);
}

void MainMenuController::SetLoadingOverlay(bool shown) {
  engine::GameObject* overlay = LoadingUI.get();
  if (!overlay) return;
  // An overlay with its own LoadingUIController is switched through that; one without it is simply
  // activated or deactivated.
  if (auto* spinner = overlay->GetComponent<shell::LoadingUIController>()) spinner->SetAvtive(shown);
  else overlay->SetActive(shown);
}

void MainMenuController::SetLoader(bool shown) { SetShown(Loader, shown); }

// Asks for the overlay's own switch, not whether its parents are visible. A missing overlay counts
// as not shown.
bool MainMenuController::loadingOverlayShown() const {
  const engine::GameObject* overlay = LoadingUI.get();
  return overlay && overlay->activeSelf();
}

// Ends the wait and shows the failure screen. It hides the overlay as well as Loader, since
// ShowLoadingForPending may have picked either. Once FailUI is active, Update sends the back key
// straight to Leave.
void MainMenuController::FailedToConnect() {
  if (engine::GameObject* overlay = LoadingUI.get())
    if (auto* spinner = overlay->GetComponent<shell::LoadingUIController>())
      if (engine::Image* image = spinner->loadingImage.get()) image->SetEnabled(false);
  SetShown(LoadingUI, false);
  SetLoader(false);
  SetShown(FailUI, true);
  PlayOnMenu(Nointernet);
  engine::GameObject* popup = FailUIpopup.get();
  if (!popup) return;
  // Stops an earlier pop first, so the popup grows from 0 to 1.2 in 0.2 seconds and settles at 1
  // in another 0.1. The second step resolves the popup again because it may be gone by then.
  engine::Tweens::Kill(*popup);
  popup->transform().SetLocalScale(engine::Vector3::zero());
  const engine::Ref<engine::GameObject> ref(popup);
  engine::Tweens::Scale(*popup, Uniform(1.2f), 0.2f).OnComplete([ref] {
    if (engine::GameObject* p = ref.get()) engine::Tweens::Scale(*p, engine::Vector3::one(), 0.1f);
  });
}

void MainMenuController::BtnFailCLick() {
  // Must be set before the load: OnDestroy would otherwise drop the cartoon that the restarted
  // menu should still open.
  restarting_ = true;
  engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex);
}

void MainMenuController::closeGame() { platform::Services::system().Quit(); }

void MainMenuController::Exit() { Leave(true); }

// Tries the targets in a fixed order: the rating's return scene, the cartoon view's, then
// ExitSceneNumber, or 0 without a ValuesPasser. With ratingReturn_ at 3, scene 3 loads and the
// cartoon view's scene is neither taken nor forgotten. inBackground matters only for the last
// target; the two return scenes load asynchronously either way.
void MainMenuController::Leave(bool inBackground) {
  // A second back press would replace the remembered return scene with the exit scene.
  if (leaving_) return;
  leaving_ = true;
  // Broader than the check in OnDestroy: a cartoon asked for while the menu ran is dropped here as
  // well.
  EndPendingCartoon();
  // The next scene comes frames later: no wait of the runner may open a page over it.
  if (GameplayController* runner = Manager::Runner()) runner->EndVisit();
  if (OnVelmoraExit->listenerCount() > 0) OnVelmoraExit->Invoke();
  // Undoes the hiding done in Start, so the next scene finds the overlay's child visible again.
  ShowCrossAdsChild(true);
  const ValuesPasser* v = values();
  SetExitOrientation(v);
  if (ratingReturn_ != 0) {
    engine::SceneManager::LoadSceneAsync(ratingReturn_);
    return;
  }
  const int32_t returnScene = TakeReturnScene();
  if (returnScene != 0) {
    engine::SceneManager::LoadSceneAsync(returnScene);
    return;
  }
  const int32_t exitScene = v ? v->ExitSceneNumber : 0;
  if (inBackground) engine::SceneManager::LoadSceneAsync(exitScene);
  else engine::SceneManager::LoadScene(exitScene);
}

void MainMenuController::Update() {
  // Once Leave has begun, further back presses are ignored while the next scene loads.
  if (leaving_ || !engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  const engine::GameObject* fail = FailUI.get();
  // On the failure screen the back key skips BackBtn and leaves the menu, loading the exit scene
  // directly if no return scene is remembered.
  if (fail && fail->activeInHierarchy()) {
    Leave(false);
    return;
  }
  // While a page is up the browser owns the back key.
  if (platform::Services::browser().isOpen()) return;
  BackBtn();
}

void MainMenuController::Reload() { StartRoutine(ReloadRoutine()); }

engine::Routine MainMenuController::ReloadRoutine() {
  co_await engine::Seconds{0.1};
  // Set after the wait but before the load, so OnDestroy treats the unloading as a restart and
  // keeps a pending cartoon.
  restarting_ = true;
  // Loading the menu as the only scene unloads the current one; its objects go with it.
  engine::SceneManager::LoadScene(kMenuScene);
  // Hiding the controller's object ends this routine, so it comes last.
  gameObject()->SetActive(false);
}

void MainMenuController::enableCheat() {
  // A merged user may turn it on before the menu has looked its screens up.
  if (!Cheat) Cheat = Lookup("MenuCanvas/CategoriesAndGamesUI/GamesDetailsUI/Popup/Cheat");
  SetShown(Cheat, true);
}

void MainMenuController::enableDebug() { SetShown(Reporter, true); }

// Logging stays on until a user is known; from then on that user's DebugMode decides.
bool MainMenuController::printLog() const {
  const ValuesPasser* v = values();
  if (!v || !v->user.UserID) return true;
  return v->user.DebugMode;
}

// The chooser is an optional hook, and without one the call does nothing.
void MainMenuController::StartSetOurAdsIcon_v2() {
  if (promotionChooser) promotionChooser();
}

}  // namespace velmora

// Ties the names used in scene files to members of the controller. The strings are the contract,
// so odd spellings such as BtnFailCLick and hidelLevelup must stay as the scene files have them,
// even if a member is renamed. Screens such as LoadingUI and FailUI are not listed because they
// are found by path at run time.
void RegisterMainMenuController(engine::scenefile::Registry& r) {
  using velmora::MainMenuController;
  using M = MainMenuController;
  r.Register<M>("MainMenuController")
      .Field("toonsHost", &M::toonsHost)
      .Field("messagesHost", &M::messagesHost)
      .Field("HostUrl", &M::HostUrl)
      .Field("categoryItemTemplate", &M::categoryItemTemplate)
      .Field("animationItemTemplate", &M::animationItemTemplate)
      .Field("chapterItemTemplate", &M::chapterItemTemplate)
      .Field("categoryObjectParent", &M::categoryObjectParent)
      .Field("AnimationChapterObjectParent", &M::AnimationChapterObjectParent)
      .Field("BackToCategory", &M::BackToCategory)
      .Field("Reporter", &M::Reporter)
      .Field("audioSource", &M::audioSource)
      .Field("Nointernet", &M::Nointernet)
      .Field("btnClickAudio", &M::btnClickAudio)
      .Field("btnmenuclick", &M::btnmenuclick)
      .Field("btnBackAudio", &M::btnBackAudio)
      .Field("StageUpAudio", &M::StageUpAudio)
      .Field("CategoryAudio", &M::CategoryAudio)
      .Field("currentStageTargetStars", &M::currentStageTargetStars)
      .Field("currentStageGainStars", &M::currentStageGainStars)
      .Field("StarUI", &M::StarUI)
      .Field("StarUIpopup", &M::StarUIpopup)
      .Field("starRateImg", &M::starRateImg)
      .Method("Exit", &M::Exit)
      .Method("BtnFailCLick", &M::BtnFailCLick)
      .Method("Reload", &M::Reload)
      .Method("closeGame", &M::closeGame)
      .Method("enableCheat", &M::enableCheat)
      .Method("enableDebug", &M::enableDebug)
      .Method("LoadCategories", &M::LoadCategories)
      .Method("OnClickCategory", &M::OnClickCategory)
      .Method("OnClickCategory2", &M::OnClickCategory2)
      .Method("BackBtn", &M::BackBtn)
      .Method("onPointerDown", &M::onPointerDown)
      .Method("onPointerUp", &M::onPointerUp)
      .Method("ShowPopup", &M::ShowPopup)
      .Method("ShowObj", &M::ShowObj)
      .Method("showLevelup", &M::showLevelup)
      .Method("hidelLevelup", &M::hidelLevelup)
      .Method("OnClickAnimation", &M::OnClickAnimation)
      .Method("OnClickAnimation2", &M::OnClickAnimation2)
      .Method("playBtnClick", &M::playBtnClick)
      .Method("playBtnMenuClick", &M::playBtnMenuClick)
      .Method("playBack", &M::playBack)
      .Method("PlayCategorySound", &M::PlayCategorySound)
      .Method("LoadMusic", &M::LoadMusic)
      .Method("ShowStarRate", &M::ShowStarRate)
      .Method("HideStarRate", &M::HideStarRate)
      .Method("RateStarBtn", &M::RateStarBtn)
      .Method("RegisterRate", &M::RegisterRate)
      .Method("StartSetOurAdsIcon_v2", &M::StartSetOurAdsIcon_v2);
}
