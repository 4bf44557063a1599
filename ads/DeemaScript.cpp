#include "ads/DeemaScript.h"

#include <string>

#include "ads/KelvanePlugin.h"
#include "engine/core/Log.h"
#include "platform/Services.h"

namespace advertising {

namespace {
KelvanePlugin* Mediator() { return KelvanePlugin::USE.get().get(); }

platform::DeemaBannerCallbacks LoggingBannerCallbacks() {
  platform::DeemaBannerCallbacks cb;
  cb.onError = [](const platform::DeemaError& e) { engine::Debug::Log("DeemaSDKLog->OnBannerError" + e.message); };
  cb.onDismiss = [] { engine::Debug::Log("DeemaSDKLog->OnBannerDismiss"); };
  return cb;
}
}  // namespace

DeemaScript::DeemaScript() : sdk_(platform::Services::deema()) {}

// The video and banners go first: their callbacks end with them.
DeemaScript::~DeemaScript() = default;

void DeemaScript::PlayVideo() {
  KelvanePlugin* m = Mediator();
  if (!m) return;
  if (!video) {
    // The callbacks reach the mediator through USE, never through this adapter, so they cannot outlive it.
    platform::DeemaVideoCallbacks cb;
    cb.onComplete = [](bool completed) {
      engine::Debug::Log(std::string("DeemaSDKLog–> OnVarnetCallback->OnComplete status:") + (completed ? "True" : "False"));
      if (KelvanePlugin* live = Mediator()) live->DeemaEndVideo();
    };
    cb.onError = [](const platform::DeemaError& e) {
      engine::Debug::Log("DeemaSDKLog–> OnVarnetCallback->OnError:" + e.message);
      if (KelvanePlugin* live = Mediator()) live->ShowTapsellVideo(live->hasReward);
    };
    cb.onReady = [] { engine::Debug::Log("DeemaSDKLog–> OnVarnetCallback->OnReady"); };
    cb.onVideoDismiss = [] { engine::Debug::Log("DeemaSDKLog–> OnVarnetCallback->OnVideoDismiss"); };
    cb.onPlayCanceled = [] { engine::Debug::Log("DeemaSDKLog–> OnVarnetCallback->OnPlayCanceled"); };
    video = sdk_->CreateVideo(m->deemaVideoPlacementId, true, true, std::move(cb));
  }
  if (video) video->Play();
}

void DeemaScript::BannerShow() {
  KelvanePlugin* m = Mediator();
  if (!m) return;
  banner = sdk_->CreateBanner(m->deemaBannerPlacementId, m->deemaBannerPosition);
  if (banner) banner->Show(LoggingBannerCallbacks());
}

void DeemaScript::BannerHide() {
  if (banner) banner->Dismiss();
}

void DeemaScript::ShowFullScreenBannerAd() {
  KelvanePlugin* m = Mediator();
  if (!m) return;
  fullScreen = sdk_->CreateBanner(m->deemaFullScreenBannerPlacementId, std::nullopt);
  if (fullScreen) fullScreen->Show(LoggingBannerCallbacks());
}

}  // namespace advertising
