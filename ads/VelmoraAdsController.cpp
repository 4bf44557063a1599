/*
 * Keeps one controller alive across scenes and drives the promotion from its segment. Awake
 * settles which controller stays; Start subscribes to scene changes, then loads or draws the
 * segment, which selects the toon picture and the banner and ends most event names. DownloadBanner
 * sets bannerDownloaded, without which ShowAd does nothing. Scene changes record the last scene
 * other than the start menu, and ShowAd consults that record too.
 */
#include "ads/VelmoraAdsController.h"

#include "engine/core/Log.h"
#include "engine/core/RandomSource.h"
#include "engine/core/Screen.h"
#include "engine/Engine.h"
#include "engine/media/Resources.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scenefile/Registry.h"
#include "ads/CrossAdsRegistrations.h"
#include "engine/ui/Image.h"
#include "platform/Services.h"
#include "shell/AnalyticsManager.h"

namespace advertising {

engine::AppStatic<engine::Ref<VelmoraAdsController>> VelmoraAdsController::instance;

namespace {

// A segment read back from the store is reported as it is, but never longer than this.
constexpr size_t kMaxSegmentBytes = 16;

shell::AnalyticsManager* Analytics() { return shell::AnalyticsManager::instance.get().get(); }

// Through the facade, which drops what comes before it is ready.
void Send(const std::string& name) {
  if (shell::AnalyticsManager* analytics = Analytics()) analytics->SendEvent(name);
}

bool AnalyticsInitialized() {
  shell::AnalyticsManager* analytics = Analytics();
  return analytics && analytics->initialized;
}

// The standard app-open event, on the analytics service itself.
void LogAppOpen(const std::string& segment) {
  // The local shared_ptr keeps the service alive during the call. Without a facade, or while it
  // holds no service, the platform's own service takes the event.
  std::shared_ptr<platform::EventAnalytics> service;
  if (shell::AnalyticsManager* analytics = Analytics()) service = analytics->app.load();
  platform::EventAnalytics& target = service ? *service : platform::Services::eventAnalytics();
  target.LogEvent(platform::EventAnalytics::kEventAppOpen,
                  {platform::AnalyticsParameter(std::string(platform::EventAnalytics::kParameterValue), segment)});
}

// Cuts the query and fragment first, so a slash inside them cannot be taken for a path separator:
// "x/banner_hor_A.jpg?from=a/b" gives "banner_hor_A.jpg". An address without a slash comes back
// whole. The result views the caller's text and must not outlive it.
std::string_view FileName(std::string_view url) {
  url = url.substr(0, url.find_first_of("?#"));
  const size_t slash = url.find_last_of('/');
  return slash == std::string_view::npos ? url : url.substr(slash + 1);
}

}  // namespace

std::string VelmoraAdsController::CurrentSegment() {
  VelmoraAdsController* controller = instance.get().get();
  return controller ? controller->UserSegment : std::string();
}

void VelmoraAdsController::Awake() {
  VelmoraAdsController* current = instance.get().get();
  if (current && current != this) {
    // This destroys the object that owns this component, so nothing may touch members afterwards.
    engine::DestroyImmediate(gameObject());
    return;
  }
  instance = engine::Ref<VelmoraAdsController>(this);
  // The root is what gets kept, so everything else under it survives scene changes too.
  engine::DontDestroyOnLoad(transform()->root()->gameObject());
}

void VelmoraAdsController::Start() {
  engine::SceneManager::activeSceneChanged().Add(
      *this, [this](const engine::Scene& current, const engine::Scene& next) { ChangedActiveScene(current, next); });
  // Started within the start menu itself, it came after that scene's change notice: take its picture now.
  if (engine::SceneManager::GetActiveScene().name == kStartMenuScene) FindInstanceToon();
  // Runs after the renderer lookup, because it puts the segment's picture on whatever renderer was
  // found.
  SetUserSegment();
}

void VelmoraAdsController::PutInstanceToonPicture() {
  if (engine::SpriteRenderer* renderer = intanceToonImg.get())
    renderer->sprite = intanceToonImgs[static_cast<size_t>(SegmentSlot())];
}

void VelmoraAdsController::SetUserSegment() {
  std::string stored = engine::Prefs::GetString(kSegmentKey);
  if (stored.size() > kMaxSegmentBytes) stored.resize(kMaxSegmentBytes);
  // An empty value means no segment has been stored yet. Only this branch logs the app-open event
  // and sends the segment's name; later starts reuse the stored value silently.
  if (stored.empty()) {
    // Must be set before the calls below: SegmentSlot reads it, and so does the event name if
    // DownloadBanner goes on to show the advertisement.
    UserSegment = engine::Engine::Current().random().Range(0, 2) == 0 ? "A" : "B";
    PutInstanceToonPicture();
    DownloadBanner(banner_urls[static_cast<size_t>(SegmentSlot())]);
    engine::Prefs::SetString(kSegmentKey, UserSegment);
    engine::Prefs::Save();
    LogAppOpen(UserSegment);
    Send(UserSegment);
    return;
  }
  UserSegment = stored;
  PutInstanceToonPicture();
  DownloadBanner(banner_urls[static_cast<size_t>(SegmentSlot())]);
}

bool VelmoraAdsController::CheckInternetConnection() const {
  return platform::Services::system().InternetReachability() == platform::NetworkReachability::NotReachable;
}

void VelmoraAdsController::DownloadBanner(std::string url) {
  // True means offline here. bannerDownloaded is then left as it was, so if it is still false,
  // ShowAd keeps returning early.
  if (CheckInternetConnection()) {
    if (LoaderUi) LoaderUi->SetActive(false);
    return;
  }
  bannerDownloaded = true;
  // The pictures are built in; the address only tells which one.
  const bool a = FileName(url) == "banner_hor_A.jpg";
  // Any file name other than the A banner's, an empty one included, selects picture B.
  if (engine::Image* picture = banner.get())
    picture->sprite = engine::Resources::LoadSprite(a ? "Texture/icon/banner_hor_A" : "Texture/icon/banner_hor_B");
  if (adReq && engine::SceneManager::GetActiveScene().name == kStartMenuScene) ShowAd();
}

void VelmoraAdsController::ChangedActiveScene(const engine::Scene&, const engine::Scene& next) {
  if (next.name != kStartMenuScene) {
    // Start menu visits are not recorded. Going from "VelmoraScene" to "00" leaves "VelmoraScene"
    // here, which keeps ShowAd from opening the panel on that return; passing through another
    // scene lifts this.
    lastLoadScene = next.name;
    return;
  }
  // Looked up again on each entry, since the earlier renderer may have gone with its scene.
  FindInstanceToon();
  PutInstanceToonPicture();
}

void VelmoraAdsController::FindInstanceToon() {
  engine::GameObject* toon = engine::GameObject::Find("InstanceToon");
  intanceToonImg = toon ? toon->GetComponent<engine::SpriteRenderer>() : nullptr;
}

void VelmoraAdsController::ShowAd() {
  if (!adPanel || !bannerDownloaded || lastLoadScene == "VelmoraScene") return;
  adPanel->SetActive(true);
  if (LoaderUi) LoaderUi->SetActive(false);
  // The segment is appended without a separator: "B" gives "VelmoraFullscreenAdShowB".
  Send("VelmoraFullscreenAdShow" + UserSegment);
}

void VelmoraAdsController::HideAd() {
  // Without a panel, no close event is sent either.
  if (!adPanel) return;
  adPanel->SetActive(false);
  Send("ClickOnVelmoraAdCloseButton" + UserSegment);
}

void VelmoraAdsController::Close() {
  // Only reports the click; the panel's state is not changed.
  if (AnalyticsInitialized()) Send("ClickOnVelmoraAdCloseButton" + UserSegment);
}

void VelmoraAdsController::gotoToons() {
  // Readiness affects the events alone; the cartoon scene loads either way.
  if (AnalyticsInitialized()) {
    Send("StartCartoon" + UserSegment);
    Send("StartCartoonFromBannerAd" + UserSegment);
  }
  engine::SceneManager::LoadScene(kCartoonSceneIndex);
}

void VelmoraAdsController::LoadVelmoraGame() {
  if (engine::GameObject* overlay = engine::GameObject::Find("CrossAds")) {
    // Hides the overlay's second child. The count check guards GetChild(1) when there are fewer
    // than two.
    if (overlay->transform().childCount() >= 2) overlay->transform().GetChild(1)->gameObject()->SetActive(false);
  }
  engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
  Send("StartCartoon" + UserSegment);
  Send("StartCartoonFromBannerAd" + UserSegment);
  engine::SceneManager::LoadScene(velmoraSceneName);
  // With a panel set, this also sends the close-button event, so one launch sends three events.
  HideAd();
}

// Clears the whole store, the segment included, so the next Start that finds it empty draws again.
// UserSegment in memory keeps its value until then.
void VelmoraAdsController::DeleteAllKey() { engine::Prefs::DeleteAll(); }

}  // namespace advertising

void RegisterVelmoraAdsController(engine::scenefile::Registry& r) {
  using C = advertising::VelmoraAdsController;
  // These strings are the names under which scene files reach the members, so a rename, even of
  // the spelling "intanceToonImgs", must be matched there. The state fields are not registered.
  r.Register<C>("VelmoraAdsController")
      .Field("adPanel", &C::adPanel)
      .Field("velmoraSceneName", &C::velmoraSceneName)
      .Field("banner", &C::banner)
      .Field("banner_urls", &C::banner_urls)
      .Field("intanceToonImgs", &C::intanceToonImgs)
      .Field("LoaderUi", &C::LoaderUi)
      .Method("ShowAd", &C::ShowAd)
      .Method("HideAd", &C::HideAd)
      .Method("Close", &C::Close)
      .Method("gotoToons", &C::gotoToons)
      .Method("LoadVelmoraGame", &C::LoadVelmoraGame)
      .Method("DeleteAllKey", &C::DeleteAllKey);
}
