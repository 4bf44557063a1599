/*
 * Holds the mediator's life cycle and its automatic triggers. Awake elects one live copy into USE;
 * Start, which returns at once on any other copy, subscribes to scene changes, begins the loads
 * and creates the adapters of the networks in use. From then on each scene change runs through
 * ChangedActiveScene, which feeds two run-long counters, asks the schedule functions whether an ad
 * is due, and sets banners and own panels by the new scene's flags. USE must be set before an
 * adapter is created, because the adapter takes its reference from there.
 */
#include "ads/KelvanePlugin.h"

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdiveryScript.h"
#include "ads/DeemaScript.h"
#include "ads/InterstitialSchedule.h"
#include "ads/Registrations.h"
#include "ads/SceneFlags.h"
#include "ads/TapsellScript.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/scenefile/Registry.h"
#include "platform/Services.h"

namespace advertising {

engine::AppStatic<engine::Ref<KelvanePlugin>> KelvanePlugin::USE;
engine::AppStatic<int> KelvanePlugin::countChangeScene{0};
engine::AppStatic<int> KelvanePlugin::countChangeSceneForFullScreen{0};

namespace {
// The own panels' cameras show the pictures at 10:16 on a portrait screen and 16:10 otherwise.
constexpr float kPortraitAspect = 0.625f;
constexpr float kLandscapeAspect = 1.6f;
constexpr float kTapsellBannerDelaySeconds = 3.0f;

// Stops at INT_MAX instead of wrapping, because signed overflow is undefined and the counters are
// never reset.
void CountUp(engine::AppStatic<int>& count) {
  if (count.get() < INT_MAX) ++count.get();
}
}  // namespace

KelvanePlugin::KelvanePlugin() = default;
KelvanePlugin::~KelvanePlugin() = default;

void KelvanePlugin::Awake() {
  // The Ref reads empty once its object is gone, so a new copy can then take over as the live one.
  KelvanePlugin* live = USE.get().get();
  if (live && live != this) {
    // A later scene's copy: its whole object goes.
    engine::Destroy(gameObject());
    return;
  }
  // Start can still run on a copy that has just been marked for destruction, and this flag is how
  // it tells the two apart.
  isLive_ = true;
  USE = engine::Ref<KelvanePlugin>(this);
  // The object carries the adapters, the own panels and the loaded pictures, so all of them
  // survive a scene change together.
  engine::DontDestroyOnLoad(gameObject());
  // A square screen takes the landscape value, as the test is strictly less.
  const float aspect = engine::Screen::width() < engine::Screen::height() ? kPortraitAspect : kLandscapeAspect;
  // Goes over the three own panels. A missing panel, first child or camera is skipped, so an
  // incomplete object still starts.
  for (int i = 3; i <= 5; ++i) {
    engine::Transform& t = gameObject()->transform();
    engine::Transform* panel = i < t.childCount() ? t.GetChild(i) : nullptr;
    engine::Transform* first = panel && panel->childCount() > 0 ? panel->GetChild(0) : nullptr;
    engine::Camera* camera = first ? first->gameObject()->GetComponent<engine::Camera>() : nullptr;
    if (camera) camera->SetAspect(aspect);
  }
}

void KelvanePlugin::Start() {
  if (!isLive_) return;  // the copy is on its way out at the end of this frame
  // Subscribed by the live copy alone; a second subscriber would count each scene change twice.
  engine::SceneManager::activeSceneChanged().Add(
      *this, [this](const engine::Scene& current, const engine::Scene& next) { ChangedActiveScene(current, next); });
  SetAdsWeight();
  if (ourAdsBannerUse) SetOurAdsBanner();
  if (ourAdsIconUse) SetOurAdsIcon();
  if (ourAdsFullScreenUse) SetOurAdsFullScreen();
  if (tapsellUse) {
    // The adapter is created at once and just the banner request is delayed.
    TapsellInit();
    if (tapsellBannerUse) Invoke(kTapsellBannerDelaySeconds, [this] { TapsellLoadBanner(); });
  }
  if (deemaUse) DeemaInit();
  if (adiveryUse) {
    // Has to come before the two loads, which go straight through the adapter pointer.
    AdiveryInit();
    if (adiveryBannerUse) adivery->LoadBanner();
    if (adiveryFullScreenUse) adivery->LoadFullScreen();
  }
}

// Interstitials are settled first, then the own panels, then the network banners. An empty name
// for the scene being left is logged as "Replaced".
void KelvanePlugin::ChangedActiveScene(const engine::Scene& current, const engine::Scene& next) {
  engine::Debug::Log("Scenes: " + (current.name.empty() ? std::string("Replaced") : current.name) + ", " + next.name);
  // The counter goes up inside ShowInterstitial, so scene changes made while this condition is
  // false are not counted at all.
  if ((tapsellUse || adiveryUse) && autoInterstitial) ShowInterstitial();
  // The own full-screen picture is not part of this test, so by itself it brings no automatic
  // full-screen ad; it joins the draw in ShowFullScreenBanner.
  const bool networkFullScreen = NetworkFullScreenOn(Network::Tapsell) || NetworkFullScreenOn(Network::Deema) ||
                                 NetworkFullScreenOn(Network::Adivery);
  if (autoFullScreen && networkFullScreen) ShowFullScreenInterstitial();
  const int index = next.buildIndex;
  // Without the downloaded test, OurAdsBannerShow would start a new load and replace one still
  // under way. A load that finishes later sets the panel by scene itself.
  if (ourAdsBannerUse && ourAdsBannerDownloaded) {
    if (SceneFlagOn(ourAdsBannerScenes, index)) OurAdsBannerShow();
    else OurAdsBannerHide();
  }
  if (ourAdsIconUse && ourAdsIconDownloaded) {
    if (SceneFlagOn(ourAdsIconScenes, index)) OurAdsIconShow();
    else OurAdsIconHide();
  }
  // Switched-off networks are filtered inside the call, which returns before it touches their
  // adapter.
  for (Network n : {Network::Tapsell, Network::Deema, Network::Adivery}) ShowNetworkBannerByScene(n, index);
}

// Counts first and tests afterwards, so the current change is included: with a period of 15 and no
// alternation, videos are due at changes 15, 30 and 45.
void KelvanePlugin::ShowInterstitial() {
  CountUp(countChangeScene);
  engine::Debug::Log("countChangeScene : " + std::to_string(countChangeScene.get()));
  if (!VideoInterstitialDue(countChangeScene, interstitialPerSceneNumber, oneAfterAnother)) return;
  // An automatic video is asked for without a reward.
  if (KelvanePlugin* live = USE.get().get()) live->ShowVideo(false);
}

// Keeps its own count. With alternation and a period of 15 it fires at 30, 60 and 90, between the
// videos at 15, 45 and 75, and fullScreenBannerRate is ignored. That interleaving holds only while
// both counters advance together, because each one stands still when its own trigger is off.
void KelvanePlugin::ShowFullScreenInterstitial() {
  CountUp(countChangeSceneForFullScreen);
  engine::Debug::Log("countChangeSceneForFullScreen : " + std::to_string(countChangeSceneForFullScreen.get()));
  if (FullScreenInterstitialDue(countChangeSceneForFullScreen, interstitialPerSceneNumber, fullScreenBannerRate,
                                     oneAfterAnother))
    ShowFullScreenBanner();
}

// Each adapter is handed the live mediator, the one way it reads settings and reports back.
void KelvanePlugin::TapsellInit() {
  // Repeat calls keep the existing adapter, so any method may call this right before using the
  // pointer. Awake must have run, or the adapter would be given an empty reference for good.
  if (!tapsell) tapsell = std::make_unique<TapsellScript>(USE.get());
}

void KelvanePlugin::DeemaInit() {
  if (!deema) deema = std::make_unique<DeemaScript>(USE.get());
}

void KelvanePlugin::AdiveryInit() {
  if (!adivery) adivery = std::make_unique<AdiveryScript>(USE.get());
}

void KelvanePlugin::MakeToast(const std::string& message, int time) {
  // Any value other than 1 gives the short toast.
  platform::Services::toast().Show(message, time == 1 ? platform::ToastDuration::Long : platform::ToastDuration::Short);
}

platform::TapsellRotationMode KelvanePlugin::GetScreenRotation() const {
  using engine::ScreenOrientation;
  using platform::TapsellRotationMode;
  switch (engine::Screen::orientation()) {
    case ScreenOrientation::Portrait: return TapsellRotationMode::LockedPortrait;
    case ScreenOrientation::PortraitUpsideDown: return TapsellRotationMode::LockedReversedPortrait;
    case ScreenOrientation::LandscapeLeft: return TapsellRotationMode::LockedLandscape;
    case ScreenOrientation::LandscapeRight: return TapsellRotationMode::LockedReversedLandscape;
  }
  // Reached for an orientation outside the four cases, which leaves the ad free to rotate.
  return TapsellRotationMode::Unlocked;
}

void KelvanePlugin::SendAdEvent(platform::AdAction action, platform::AdType type, const std::string& sdkName,
                                const std::string& placement) {
  platform::Services::progressionAnalytics().AdEvent(action, type, sdkName, placement);
}

}  // namespace advertising

// Binds text names to the settings and to the methods that can be called by name. The strings are
// separate from the C++ identifiers, so renaming a member must leave its string as it is, or
// whatever refers to the old name no longer finds it.
void RegisterKelvanePlugin(engine::scenefile::Registry& r) {
  using K = advertising::KelvanePlugin;
  using platform::AdiveryBannerPosition;
  using platform::DeemaBannerPosition;
  using platform::TapsellGravity;
  // Both gravity fields share this list because they have the same type. It therefore also accepts
  // Left for horizontalGravity, and keeping each field to the values given in the header is left
  // to the settings.
  const std::vector<std::pair<std::string, TapsellGravity>> gravities = {
      {"Top", TapsellGravity::Top}, {"Bottom", TapsellGravity::Bottom}, {"Left", TapsellGravity::Left},
      {"Right", TapsellGravity::Right}, {"Center", TapsellGravity::Center}};
  r.Register<K>("KelvanePlugin")
      .Field("useMyket", &K::useMyket)
      .Field("tapsellUse", &K::tapsellUse)
      .Field("deemaUse", &K::deemaUse)
      .Field("adiveryUse", &K::adiveryUse)
      .Field("tapsellAppKey", &K::tapsellAppKey)
      .Field("tapsellVideoZoneId", &K::tapsellVideoZoneId)
      .Field("tapsellFullScreenBannerUse", &K::tapsellFullScreenBannerUse)
      .Field("tapsellFullScreenBannerZoneId", &K::tapsellFullScreenBannerZoneId)
      .Field("tapsellBannerUse", &K::tapsellBannerUse)
      .Field("tapsellBannerZoneId", &K::tapsellBannerZoneId)
      .EnumField("horizontalGravity", &K::horizontalGravity, gravities)
      .EnumField("verticalGravity", &K::verticalGravity, gravities)
      .Field("tapsellBannerScenes", &K::tapsellBannerScenes)
      .Field("deemaVideoPlacementId", &K::deemaVideoPlacementId)
      .Field("deemaFullScreenBannerUse", &K::deemaFullScreenBannerUse)
      .Field("deemaFullScreenBannerPlacementId", &K::deemaFullScreenBannerPlacementId)
      .Field("deemaBannerUse", &K::deemaBannerUse)
      .Field("deemaBannerPlacementId", &K::deemaBannerPlacementId)
      .EnumField("deemaBannerPosition", &K::deemaBannerPosition,
                 {{"Top", DeemaBannerPosition::Top},
                  {"TopLeft", DeemaBannerPosition::TopLeft},
                  {"TopRight", DeemaBannerPosition::TopRight},
                  {"Center", DeemaBannerPosition::Center},
                  {"CenterLeft", DeemaBannerPosition::CenterLeft},
                  {"CenterRight", DeemaBannerPosition::CenterRight},
                  {"Bottom", DeemaBannerPosition::Bottom},
                  {"BottomRight", DeemaBannerPosition::BottomRight},
                  {"BottomLeft", DeemaBannerPosition::BottomLeft}})
      .Field("deemaBannerScenes", &K::deemaBannerScenes)
      .Field("adiveryAppID", &K::adiveryAppID)
      .Field("adiveryVideoKey", &K::adiveryVideoKey)
      .Field("adiveryFullScreenUse", &K::adiveryFullScreenUse)
      .Field("adiveryFullScreenKey", &K::adiveryFullScreenKey)
      .Field("adiveryBannerUse", &K::adiveryBannerUse)
      .Field("adiveryBannerKey", &K::adiveryBannerKey)
      .EnumField("adiveryBannerPosition", &K::adiveryBannerPosition,
                 {{"Top", AdiveryBannerPosition::Top}, {"Bottom", AdiveryBannerPosition::Bottom}})
      .Field("adiveryBannerScenes", &K::adiveryBannerScenes)
      .Field("autoInterstitial", &K::autoInterstitial)
      .Field("interstitialPerSceneNumber", &K::interstitialPerSceneNumber)
      .Field("autoFullScreen", &K::autoFullScreen)
      .Field("fullScreenBannerRate", &K::fullScreenBannerRate)
      .Field("oneAfterAnother", &K::oneAfterAnother)
      .Field("ourAdsBannerUse", &K::ourAdsBannerUse)
      .Field("ourAdsBannerUrl", &K::ourAdsBannerUrl)
      .Field("ourAdsBannerScenes", &K::ourAdsBannerScenes)
      .Field("ourAdsIconUse", &K::ourAdsIconUse)
      .Field("ourAdsIconUrl", &K::ourAdsIconUrl)
      .Field("ourAdsIconScenes", &K::ourAdsIconScenes)
      .Field("ourAdsFullScreenUse", &K::ourAdsFullScreenUse)
      .Field("ourAdsFullScreenUrl", &K::ourAdsFullScreenUrl)
      .Field("adsWeightUrl", &K::adsWeightUrl)
      .Method("ShowVideo", &K::ShowVideo)
      .Method("ShowFullScreenBanner", &K::ShowFullScreenBanner)
      .Method("OurAdsBannerShow", &K::OurAdsBannerShow)
      .Method("OurAdsBannerHide", &K::OurAdsBannerHide)
      .Method("OurAdsIconShow", &K::OurAdsIconShow)
      .Method("OurAdsIconHide", &K::OurAdsIconHide)
      .Method("OurAdsShowFullScreen", &K::OurAdsShowFullScreen)
      .Method("SetOurAdsBanner", &K::SetOurAdsBanner)
      .Method("SetOurAdsIcon", &K::SetOurAdsIcon)
      .Method("SetOurAdsFullScreen", &K::SetOurAdsFullScreen);
}
