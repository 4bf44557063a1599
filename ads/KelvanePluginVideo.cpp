// KelvanePlugin: the video network choice and the reward of a finished video.
#include "ads/AdsWeight.h"
#include "ads/KelvanePlugin.h"
#include "engine/core/RandomSource.h"
#include "engine/prefs/PrefsStore.h"

namespace advertising {

namespace {
constexpr const char* kAdsWeightKey = "adsWeight";
constexpr const char* kThankYou = "از شما سپاسگذاریم";
}  // namespace

void KelvanePlugin::ShowVideo(bool isRewardedVideo) {
  // The weights are read anew for each video, so an answer stored by StartAdsWeight counts from
  // the next call; kDefaultAdsWeight stands in while nothing is stored.
  const AdsWeights w = ParseAdsWeight(engine::Prefs::GetString(kAdsWeightKey, std::string(kDefaultAdsWeight)));
  const int r = engine::Random::Range(0, w.total());
  switch (ChooseVideoNetwork({tapsellUse, deemaUse, adiveryUse}, w, r)) {
    case VideoNetwork::Tapsell: ShowTapsellVideo(isRewardedVideo); break;
    case VideoNetwork::Deema: ShowDeemaVideo(isRewardedVideo); break;
    case VideoNetwork::Adivery: ShowAdiveryVideo(isRewardedVideo); break;
    // No network was chosen, so the call ends with nothing shown.
    case VideoNetwork::None: break;
  }
}

void KelvanePlugin::RewardVideo() {
  KelvanePlugin* live = USE.get().get();
  if (!live || !live->hasReward || !live->rewardOwed_) return;
  // Cleared before the toast, so a second call for the same video stops at the check above.
  live->rewardOwed_ = false;
  MakeToast(kThankYou, 1);
}

}  // namespace advertising
