/*
 * Plays Deema ads for the mediator and passes video results back to it. Each entry point first
 * resolves the mediator's Ref and does nothing once it is gone, then reads the placement from the
 * mediator's settings. The video callbacks feed the end of a video or its failure back into the
 * mediator, while the banner callbacks just log.
 */
#include "ads/DeemaScript.h"

#include <string>

#include "ads/KelvanePlugin.h"
#include "engine/core/Log.h"
#include "platform/Services.h"

namespace advertising {

namespace {
platform::DeemaBannerCallbacks LoggingBannerCallbacks() {
  platform::DeemaBannerCallbacks cb;
  cb.onError = [](const platform::DeemaError& e) { engine::Debug::Log("DeemaSDKLog->OnBannerError" + e.message); };
  cb.onDismiss = [] { engine::Debug::Log("DeemaSDKLog->OnBannerDismiss"); };
  return cb;
}
}  // namespace

DeemaScript::DeemaScript(engine::Ref<KelvanePlugin> mediator)
    : mediator_(mediator), sdk_(platform::Services::deema()) {}

// The video and banners go first: their callbacks end with them.
DeemaScript::~DeemaScript() = default;

void DeemaScript::PlayVideo() {
  KelvanePlugin* m = mediator_.get();
  if (!m) return;
  // The placement is read only while no video object exists, so a later change of
  // deemaVideoPlacementId does not reach one already built. A null result from CreateVideo is
  // tried again on the next play.
  if (!video) {
    // The callbacks hold the mediator's Ref, never this adapter, so they cannot outlive what they call.
    platform::DeemaVideoCallbacks cb;
    cb.onComplete = [mediator = mediator_](bool completed) {
      engine::Debug::Log(std::string("DeemaSDKLog–> OnVarnetCallback->OnComplete status:") + (completed ? "True" : "False"));
      if (KelvanePlugin* live = mediator.get()) live->DeemaEndVideo();
    };
    cb.onError = [mediator = mediator_](const platform::DeemaError& e) {
      engine::Debug::Log("DeemaSDKLog–> OnVarnetCallback->OnError:" + e.message);
      // Passing hasReward on keeps a rewarded request rewarded when Tapsell takes over.
      if (KelvanePlugin* live = mediator.get()) live->ShowTapsellVideo(live->hasReward);
    };
    cb.onReady = [] { engine::Debug::Log("DeemaSDKLog–> OnVarnetCallback->OnReady"); };
    cb.onVideoDismiss = [] { engine::Debug::Log("DeemaSDKLog–> OnVarnetCallback->OnVideoDismiss"); };
    cb.onPlayCanceled = [] { engine::Debug::Log("DeemaSDKLog–> OnVarnetCallback->OnPlayCanceled"); };
    video = sdk_->CreateVideo(m->deemaVideoPlacementId, true, true, std::move(cb));
  }
  if (video) video->Play();
}

void DeemaScript::BannerShow() {
  KelvanePlugin* m = mediator_.get();
  if (!m) return;
  // Assigning the new banner destroys the previous object, so BannerHide reaches just the latest
  // one.
  banner = sdk_->CreateBanner(m->deemaBannerPlacementId, m->deemaBannerPosition);
  if (banner) banner->Show(LoggingBannerCallbacks());
}

void DeemaScript::BannerHide() {
  if (banner) banner->Dismiss();
}

void DeemaScript::ShowFullScreenBannerAd() {
  KelvanePlugin* m = mediator_.get();
  if (!m) return;
  fullScreen = sdk_->CreateBanner(m->deemaFullScreenBannerPlacementId, std::nullopt);
  if (fullScreen) fullScreen->Show(LoggingBannerCallbacks());
}

}  // namespace advertising
