// KelvanePlugin: the three networks as one table. Each network's row names its switches, placements and
// banner scenes and how its adapter plays a video, shows a full-screen ad and shows or hides a banner; the
// mediator's per-network operations all read their row.
#include "ads/AdiveryScript.h"
#include "ads/DeemaScript.h"
#include "ads/KelvanePlugin.h"
#include "ads/SceneFlags.h"
#include "ads/TapsellScript.h"

namespace advertising {

using platform::AdAction;
using platform::AdType;

// One network's row, built afresh by Slot for each operation. The switches are copies taken at
// that moment, while the strings are references into the mediator, so a row must not outlive it.
// The actions are plain function pointers: their lambdas capture nothing and receive the mediator
// as an argument.
struct KelvanePlugin::NetworkSlot {
  using Action = void (*)(KelvanePlugin&);
  const char* name;  // the network's name in ad events
  bool use;
  const std::string& videoPlacement;
  bool fullScreenUse;
  const std::string& fullScreenPlacement;
  bool bannerUse;
  const std::string& bannerScenes;
  // Each creates the adapter first when it does not exist yet.
  Action playVideo;
  Action showFullScreen;
  Action showBanner;
  Action hideBanner;
};

// A new network needs its enum value, a row here and a place in the loops that name the networks
// one by one.
KelvanePlugin::NetworkSlot KelvanePlugin::Slot(Network network) {
  switch (network) {
    case Network::Tapsell:
      // Tapsell banners are shown and hidden by zone; the adapter exists once the network is in use.
      return {"Tapsell", tapsellUse, tapsellVideoZoneId, tapsellFullScreenBannerUse, tapsellFullScreenBannerZoneId,
              tapsellBannerUse, tapsellBannerScenes,
              [](KelvanePlugin& k) { k.TapsellInit(); k.tapsell->ShowAd(); },
              [](KelvanePlugin& k) { k.TapsellInit(); k.tapsell->ShowFullScreenBannerAd(); },
              [](KelvanePlugin& k) { k.TapsellInit(); k.tapsell->sdk().ShowBannerAd(k.tapsellBannerZoneId); },
              [](KelvanePlugin& k) { k.TapsellInit(); k.tapsell->sdk().HideBannerAd(k.tapsellBannerZoneId); }};
    case Network::Deema:
      return {"Deema", deemaUse, deemaVideoPlacementId, deemaFullScreenBannerUse, deemaFullScreenBannerPlacementId,
              deemaBannerUse, deemaBannerScenes,
              [](KelvanePlugin& k) { k.DeemaInit(); k.deema->PlayVideo(); },
              [](KelvanePlugin& k) { k.DeemaInit(); k.deema->ShowFullScreenBannerAd(); },
              [](KelvanePlugin& k) { k.DeemaInit(); k.deema->BannerShow(); },
              [](KelvanePlugin& k) { k.DeemaInit(); k.deema->BannerHide(); }};
    // Adivery's row stands after the switch, so the function returns a row on every path.
    case Network::Adivery: break;
  }
  return {"Adivery", adiveryUse, adiveryVideoKey, adiveryFullScreenUse, adiveryFullScreenKey,
          adiveryBannerUse, adiveryBannerScenes,
          [](KelvanePlugin& k) { k.AdiveryInit(); k.adivery->ShowVideo(); },
          [](KelvanePlugin& k) { k.AdiveryInit(); k.adivery->ShowFullScreenAd(); },
          [](KelvanePlugin& k) { k.AdiveryInit(); k.adivery->ShowBanner(); },
          [](KelvanePlugin& k) { k.AdiveryInit(); k.adivery->HideBanner(); }};
}

void KelvanePlugin::ShowNetworkVideo(Network network, bool isRewardedVideo) {
  const NetworkSlot slot = Slot(network);
  if (slot.use) {
    // Both flags are set before playback starts, because an adapter's callback may need them. If a
    // rewarded Deema video fails, its error handler calls ShowTapsellVideo(true): the flags are
    // set again, Tapsell plays, and the events sent are a request for Deema, a request for Tapsell
    // and, at the end, a show for Tapsell. When the network is switched off the flags keep their
    // earlier values.
    hasReward = isRewardedVideo;
    rewardOwed_ = isRewardedVideo;
    slot.playVideo(*this);
  }
  // Also when switched off, so a fallback that reaches this network is still counted.
  SendAdEvent(AdAction::Request, AdType::RewardedVideo, slot.name, slot.videoPlacement);
}

// Runs when an adapter reports a finished video, so the Show event marks the end of playback, not
// its start. The reward flags are not tested here: RewardVideo is called after automatic videos
// too.
void KelvanePlugin::EndNetworkVideo(Network network) {
  RewardVideo();
  const NetworkSlot slot = Slot(network);
  SendAdEvent(AdAction::Show, AdType::RewardedVideo, slot.name, slot.videoPlacement);
}

bool KelvanePlugin::NetworkFullScreenOn(Network network) {
  const NetworkSlot slot = Slot(network);
  return slot.use && slot.fullScreenUse;
}

// Does not look at the switches. ShowFullScreenBanner filters with NetworkFullScreenOn first, and
// a direct caller has to do the same.
void KelvanePlugin::ShowNetworkFullScreen(Network network) {
  const NetworkSlot slot = Slot(network);
  slot.showFullScreen(*this);
  SendAdEvent(AdAction::Request, AdType::Interstitial, slot.name, slot.fullScreenPlacement);
}

void KelvanePlugin::ShowNetworkBannerByScene(Network network, int buildIndex) {
  const NetworkSlot slot = Slot(network);
  // Leaves without hiding, so turning a switch off while a banner is on screen does not take that
  // banner down.
  if (!slot.use || !slot.bannerUse) return;
  if (SceneFlagOn(slot.bannerScenes, buildIndex)) slot.showBanner(*this);
  else slot.hideBanner(*this);
}

// Network is a private type, so code outside the class, such as the adapters, goes through these
// named forwarders.
void KelvanePlugin::ShowTapsellVideo(bool isRewardedVideo) { ShowNetworkVideo(Network::Tapsell, isRewardedVideo); }
void KelvanePlugin::ShowDeemaVideo(bool isRewardedVideo) { ShowNetworkVideo(Network::Deema, isRewardedVideo); }
void KelvanePlugin::ShowAdiveryVideo(bool isRewardedVideo) { ShowNetworkVideo(Network::Adivery, isRewardedVideo); }
void KelvanePlugin::TapsellEndVideo() { EndNetworkVideo(Network::Tapsell); }
void KelvanePlugin::DeemaEndVideo() { EndNetworkVideo(Network::Deema); }
void KelvanePlugin::AdiveryEndVideo() { EndNetworkVideo(Network::Adivery); }
void KelvanePlugin::TapsellShowFullScreen() { ShowNetworkFullScreen(Network::Tapsell); }
void KelvanePlugin::DeemaShowFullScreen() { ShowNetworkFullScreen(Network::Deema); }
void KelvanePlugin::AdiveryShowFullScreen() { ShowNetworkFullScreen(Network::Adivery); }
// Unlike ShowNetworkBannerByScene, these ignore the switches and the scene flags and act at once.
void KelvanePlugin::TapsellShowBanner() { Slot(Network::Tapsell).showBanner(*this); }
void KelvanePlugin::TapsellHideBanner() { Slot(Network::Tapsell).hideBanner(*this); }
void KelvanePlugin::DeemaShowBanner() { Slot(Network::Deema).showBanner(*this); }
void KelvanePlugin::DeemaHideBanner() { Slot(Network::Deema).hideBanner(*this); }
void KelvanePlugin::AdiveryShowBanner() { Slot(Network::Adivery).showBanner(*this); }
void KelvanePlugin::AdiveryHideBanner() { Slot(Network::Adivery).hideBanner(*this); }

void KelvanePlugin::TapsellLoadBanner() {
  TapsellInit();
  // Only requests the banner; ShowBannerAd and HideBannerAd later address it by the same zone id.
  tapsell->sdk().RequestBannerAd(tapsellBannerZoneId, platform::TapsellBannerType::Banner320x50, horizontalGravity,
                                 verticalGravity);
}

}  // namespace advertising
