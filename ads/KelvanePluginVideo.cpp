// KelvanePlugin: the video network choice, the per-network video calls and the end of a video.
#include "ads/AdiveryScript.h"
#include "ads/AdsWeight.h"
#include "ads/DeemaScript.h"
#include "ads/KelvanePlugin.h"
#include "ads/TapsellScript.h"
#include "engine/core/RandomSource.h"
#include "engine/prefs/PrefsStore.h"

namespace advertising {

namespace {
constexpr const char* kAdsWeightKey = "adsWeight";
constexpr const char* kThankYou = "از شما سپاسگذاریم";
}  // namespace

using platform::AdAction;
using platform::AdType;

void KelvanePlugin::ShowVideo(bool isRewardedVideo) {
  const AdsWeights w =
      ParseAdsWeight(engine::Prefs::GetString(kAdsWeightKey, std::string(kDefaultAdsWeight)));
  const int r = engine::Random::Range(0, w.total());
  switch (ChooseVideoNetwork({tapsellUse, deemaUse, adiveryUse}, w, r)) {
    case VideoNetwork::Tapsell: ShowTapsellVideo(isRewardedVideo); break;
    case VideoNetwork::Deema: ShowDeemaVideo(isRewardedVideo); break;
    case VideoNetwork::Adivery: ShowAdiveryVideo(isRewardedVideo); break;
    case VideoNetwork::None: break;
  }
}

void KelvanePlugin::ShowTapsellVideo(bool isRewardedVideo) {
  if (tapsellUse) {
    hasReward = isRewardedVideo;
    rewardOwed_ = isRewardedVideo;
    TapsellInit();
    tapsell->ShowAd();
  }
  // Also when switched off, so a fallback that reaches this network is still counted.
  SendAdEvent(AdAction::Request, AdType::RewardedVideo, "Tapsell", tapsellVideoZoneId);
}

void KelvanePlugin::ShowDeemaVideo(bool isRewardedVideo) {
  if (deemaUse) {
    hasReward = isRewardedVideo;
    rewardOwed_ = isRewardedVideo;
    DeemaInit();
    deema->PlayVideo();
  }
  SendAdEvent(AdAction::Request, AdType::RewardedVideo, "Deema", deemaVideoPlacementId);
}

void KelvanePlugin::ShowAdiveryVideo(bool isRewardedVideo) {
  if (adiveryUse) {
    hasReward = isRewardedVideo;
    rewardOwed_ = isRewardedVideo;
    AdiveryInit();
    adivery->ShowVideo();
  }
  SendAdEvent(AdAction::Request, AdType::RewardedVideo, "Adivery", adiveryVideoKey);
}

void KelvanePlugin::TapsellEndVideo() {
  RewardVideo();
  SendAdEvent(AdAction::Show, AdType::RewardedVideo, "Tapsell", tapsellVideoZoneId);
}

void KelvanePlugin::DeemaEndVideo() {
  RewardVideo();
  SendAdEvent(AdAction::Show, AdType::RewardedVideo, "Deema", deemaVideoPlacementId);
}

void KelvanePlugin::AdiveryEndVideo() {
  RewardVideo();
  SendAdEvent(AdAction::Show, AdType::RewardedVideo, "Adivery", adiveryVideoKey);
}

void KelvanePlugin::RewardVideo() {
  KelvanePlugin* live = USE.get().get();
  if (!live || !live->hasReward || !live->rewardOwed_) return;
  live->rewardOwed_ = false;
  MakeToast(kThankYou, 1);
}

}  // namespace advertising
