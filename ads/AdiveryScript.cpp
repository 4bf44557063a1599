#include "ads/AdiveryScript.h"

#include "ads/KelvanePlugin.h"
#include "engine/core/Log.h"
#include "platform/Services.h"

namespace advertising {

AdiveryScript::AdiveryScript(engine::Ref<KelvanePlugin> mediator)
    : mediator_(mediator), sdk_(platform::Services::adivery()) {
  KelvanePlugin* m = mediator_.get();
  sdk_->Configure(m ? m->adiveryAppID : std::string());
  if (m) sdk_->PrepareRewardedAd(m->adiveryVideoKey);
  // The subscriptions end in the destructor, so the handlers never meet a gone adapter.
  errorSubscription_ =
      sdk_->AddErrorHandler([this](platform::AdiverySdk& caller, const platform::AdiveryError& e) { OnError(caller, e); });
  closedSubscription_ = sdk_->AddRewardedAdClosedHandler(
      [this](platform::AdiverySdk& caller, const platform::AdiveryReward& r) { OnRewardedClosed(caller, r); });
}

AdiveryScript::~AdiveryScript() {
  sdk_->RemoveHandler(errorSubscription_);
  sdk_->RemoveHandler(closedSubscription_);
}

void AdiveryScript::ShowVideo() {
  KelvanePlugin* m = mediator_.get();
  // Not loaded yet: nothing is shown and nothing falls back.
  if (!m || !sdk_->IsLoaded(m->adiveryVideoKey)) return;
  videoOutstanding_ = true;
  sdk_->Show(m->adiveryVideoKey);
}

void AdiveryScript::LoadFullScreen() {
  if (KelvanePlugin* m = mediator_.get()) sdk_->PrepareInterstitialAd(m->adiveryFullScreenKey);
}

void AdiveryScript::ShowFullScreenAd() {
  KelvanePlugin* m = mediator_.get();
  if (m && sdk_->IsLoaded(m->adiveryFullScreenKey)) sdk_->Show(m->adiveryFullScreenKey);
}

void AdiveryScript::LoadBanner() {
  KelvanePlugin* m = mediator_.get();
  if (!m) return;
  bannerAd = sdk_->CreateBanner(m->adiveryBannerKey, platform::AdiveryBannerSize::Banner, m->adiveryBannerPosition);
  if (bannerAd) bannerAd->LoadAd();
}

void AdiveryScript::ShowBanner() {
  if (bannerAd) bannerAd->Show();
}

void AdiveryScript::HideBanner() {
  if (bannerAd) bannerAd->Hide();
}

void AdiveryScript::OnError(platform::AdiverySdk&, const platform::AdiveryError& error) {
  KelvanePlugin* m = mediator_.get();
  // Only the video placement falls back; full-screen and banner errors end here.
  if (!m || error.placementId != m->adiveryVideoKey) return;
  // A failed load of the next video, with no show asked for, must not start a video on another network.
  if (!videoOutstanding_) {
    engine::Debug::Log("Adivery video placement error while no video was asked for: " + error.reason.substr(0, 200));
    return;
  }
  videoOutstanding_ = false;
  m->ShowDeemaVideo(m->hasReward);
}

void AdiveryScript::OnRewardedClosed(platform::AdiverySdk&, const platform::AdiveryReward& reward) {
  KelvanePlugin* m = mediator_.get();
  if (m && reward.placementId == m->adiveryVideoKey) videoOutstanding_ = false;
  if (!reward.isRewarded) return;
  if (m) m->AdiveryEndVideo();
}

}  // namespace advertising
