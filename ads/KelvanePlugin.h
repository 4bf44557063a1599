#pragma once
// The app's one entry point for paid advertising, a scene singleton that lives for the whole run: video ads
// from three networks chosen by the server's weights (on request, or every so many scene changes),
// full-screen interstitials every so many scene changes, each network's banner per scene, and three own
// promotion pictures (banner, icon, full screen) that open the promoted app's store page when pressed.
// It reaches the networks only through their adapters (TapsellScript, DeemaScript, AdiveryScript), and
// they reach it only through the reference to the live mediator (USE) it hands each of them at creation.
//
// Object layout: at least six children; children 3, 4 and 5 are the own banner, full-screen and icon
// panels. A panel's first child carries its camera; the pressable picture is the panel's second child's
// first child (for the full-screen panel, that one's first child).
#include <memory>
#include <string>

#include "engine/core/AppStatic.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "platform/adnetworks/AdiverySdk.h"
#include "platform/adnetworks/DeemaSdk.h"
#include "platform/adnetworks/TapsellSdk.h"
#include "platform/analytics/ProgressionAnalytics.h"

namespace engine {
class GameObject;
class Texture;
struct Scene;
}  // namespace engine

namespace advertising {

class TapsellScript;
class DeemaScript;
class AdiveryScript;

class KelvanePlugin : public engine::Component {
 public:
  // A plain-HTTP address; the player's settings name the real one.
  static constexpr const char* kDefaultOwnAdsHost = "http://ownads.storybook.example";

  static engine::AppStatic<engine::Ref<KelvanePlugin>> USE;
  // Scene changes counted for the video and the full-screen interstitial; never reset, never stored.
  static engine::AppStatic<int> countChangeScene;
  static engine::AppStatic<int> countChangeSceneForFullScreen;

  KelvanePlugin();
  ~KelvanePlugin() override;

  // Settings.
  bool useMyket = false;
  bool tapsellUse = false;
  bool deemaUse = false;
  bool adiveryUse = false;
  std::string tapsellAppKey = "kemubcrdlsbqgbcnnchcrnbsdhuusbssmbhbrejnerdsjrvfdssugldrwcsbtgpvrnykos";
  std::string tapsellVideoZoneId = "eb975729fae923d5a4fd12aa";
  bool tapsellFullScreenBannerUse = false;
  std::string tapsellFullScreenBannerZoneId = "bfe228f219e9cb0eb53f1694";
  bool tapsellBannerUse = false;
  std::string tapsellBannerZoneId = "7ccf25ec84d8dbc74254770f";
  // The network's own gravity values: this one holds Top, Center or Bottom, the next Left, Center or Right.
  platform::TapsellGravity horizontalGravity = platform::TapsellGravity::Bottom;
  platform::TapsellGravity verticalGravity = platform::TapsellGravity::Center;
  std::string tapsellBannerScenes;
  std::string deemaVideoPlacementId = "3987";
  bool deemaFullScreenBannerUse = false;
  std::string deemaFullScreenBannerPlacementId = "5304";
  bool deemaBannerUse = false;
  std::string deemaBannerPlacementId = "5619";
  platform::DeemaBannerPosition deemaBannerPosition = platform::DeemaBannerPosition::Top;
  std::string deemaBannerScenes;
  std::string adiveryAppID = "88daf401-6b40-43ef-a54b-0c4e010c4759";
  std::string adiveryVideoKey = "519088f5-90fb-4d11-9c1c-aaf75e8766ed";
  bool adiveryFullScreenUse = false;
  std::string adiveryFullScreenKey = "dbf4a8b2-b0c4-412d-a020-3626f3fe39c0";
  bool adiveryBannerUse = false;
  std::string adiveryBannerKey = "a7abe1c2-9e1a-4ef4-b341-e07a83f73f16";
  platform::AdiveryBannerPosition adiveryBannerPosition = platform::AdiveryBannerPosition::Bottom;
  std::string adiveryBannerScenes;
  bool autoInterstitial = true;
  int interstitialPerSceneNumber = 15;  // 0 switches the automatic video off
  bool autoFullScreen = true;
  int fullScreenBannerRate = 8;  // 0 switches the automatic full-screen ad off
  bool oneAfterAnother = false;
  bool ourAdsBannerUse = false;
  std::string ourAdsBannerUrl = std::string(kDefaultOwnAdsHost) + "/ads/ads.json";
  std::string ourAdsBannerScenes;
  bool ourAdsIconUse = false;
  std::string ourAdsIconUrl = std::string(kDefaultOwnAdsHost) + "/icon/icon.json";
  std::string ourAdsIconScenes;
  bool ourAdsFullScreenUse = false;
  std::string ourAdsFullScreenUrl = std::string(kDefaultOwnAdsHost) + "/fullscreenads/fullscreenads.json";
  // The app's package id is appended when the weights are fetched.
  std::string adsWeightUrl = std::string(kDefaultOwnAdsHost) + "/ads/";

  // Run-time state.
  std::unique_ptr<TapsellScript> tapsell;
  std::unique_ptr<DeemaScript> deema;
  std::unique_ptr<AdiveryScript> adivery;
  // Whether the video most recently handed to an adapter was asked for as a rewarded one.
  bool hasReward = false;
  bool ourAdsBannerDownloaded = false;
  bool ourAdsIconDownloaded = false;
  bool ourAdsFullScreenDownloaded = false;
  // The picture loaded for each kind: the placement of its ad events.
  std::string ourAdsBannerImageUrl;
  std::string ourAdsIconImageUrl;
  std::string ourAdsFullScreenImageUrl;

  // Videos.
  void ShowVideo(bool isRewardedVideo);
  void ShowTapsellVideo(bool isRewardedVideo);
  void ShowDeemaVideo(bool isRewardedVideo);
  void ShowAdiveryVideo(bool isRewardedVideo);
  void TapsellEndVideo();
  void DeemaEndVideo();
  void AdiveryEndVideo();
  // The thank-you toast after a rewarded video; the whole reward.
  void RewardVideo();

  // Scene-change counters and their triggers.
  void ChangedActiveScene(const engine::Scene& current, const engine::Scene& next);
  void ShowInterstitial();
  void ShowFullScreenInterstitial();

  // Full-screen interstitials.
  void ShowFullScreenBanner();
  void TapsellShowFullScreen();
  void DeemaShowFullScreen();
  void AdiveryShowFullScreen();
  void OurAdsShowFullScreen();

  // Network banners.
  void TapsellLoadBanner();
  void TapsellShowBanner();
  void TapsellHideBanner();
  void DeemaShowBanner();
  void DeemaHideBanner();
  void AdiveryShowBanner();
  void AdiveryHideBanner();

  // Own promotion pictures.
  void SetOurAdsBanner();
  void SetOurAdsIcon();
  void SetOurAdsFullScreen();
  engine::Routine StartSetOurAdsBanner();
  engine::Routine StartSetOurAdsIcon();
  engine::Routine StartSetOurAdsFullScreen();
  void OurAdsBannerShow();
  void OurAdsBannerHide();
  void OurAdsIconShow();
  void OurAdsIconHide();

  // Network weights.
  void SetAdsWeight();
  engine::Routine StartAdsWeight();

  void TapsellInit();
  void DeemaInit();
  void AdiveryInit();

  // time 1: the long toast (every caller passes 1).
  void MakeToast(const std::string& message, int time);
  platform::TapsellRotationMode GetScreenRotation() const;

  // Sends one ad event to the game-analytics service.
  static void SendAdEvent(platform::AdAction action, platform::AdType type, const std::string& sdkName,
                          const std::string& placement);

 protected:
  void Awake() override;
  void Start() override;

 private:
  // The rewarded video handed to an adapter has not been rewarded yet: a network that reports one finished
  // video twice (or a fallback that also finishes) gives a single reward.
  bool rewardOwed_ = false;
  enum class Network { Tapsell, Deema, Adivery };
  struct NetworkSlot;
  NetworkSlot Slot(Network network);
  void ShowNetworkVideo(Network network, bool isRewardedVideo);
  void EndNetworkVideo(Network network);
  bool NetworkFullScreenOn(Network network);
  void ShowNetworkFullScreen(Network network);
  void ShowNetworkBannerByScene(Network network, int buildIndex);

  enum class OwnKind { Banner, Icon, FullScreen };
  struct OwnSlot;
  OwnSlot Slot(OwnKind kind);
  void SetOurAds(OwnKind kind);
  engine::Routine StartSetOurAds(OwnKind kind);
  bool ApplyOwnPicture(OwnKind kind, const std::string& url, const std::string& address, std::shared_ptr<engine::Texture> picture);
  void ShowOwnPanelByScene(OwnKind kind);
  engine::GameObject* OwnPanel(OwnKind kind) const;
  engine::GameObject* OwnPressable(OwnKind kind) const;
  void OnOwnPicturePressed(OwnKind kind, const std::string& url);

  bool isLive_ = false;  // this copy became USE
  bool weightsAsked_ = false;
  engine::RoutineHandle ownRoutines_[3];
  int ownPressListeners_[3] = {0, 0, 0};
};

}  // namespace advertising
