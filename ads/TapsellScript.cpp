/*
 * Requests and shows ads through the shared network service, with the id in ad deciding the path.
 * A video show plays that id at once, or, when ad is empty, requests a video and plays it from the
 * callback. Full-screen shows request every time. A completed rewarded video empties ad and
 * informs the mediator.
 */
#include "ads/TapsellScript.h"

#include "ads/KelvanePlugin.h"
#include "engine/core/Log.h"
#include "platform/Services.h"

namespace advertising {

namespace {
constexpr const char* kNoAd = "در حال حاضر تبلیغی وجود ندارد!";
constexpr const char* kError = "متاسفانه مشکلی در نمایش تبلیغ به وجود آمده است!";
constexpr const char* kNoNetwork = "متاسفانه مشکلی در اتصال به اینترنت وجود دارد!";
constexpr const char* kExpiring = "برای نمایش تبلیغ دوباره تلاش کنید!";
}  // namespace

TapsellScript::TapsellScript(engine::Ref<KelvanePlugin> mediator)
    : mediator_(mediator), sdk_(platform::Services::tapsell()) {
  ad = "";
  // The key is read through mediator_, which the initialiser list has already set. The network
  // gets its key before CacheVideo makes the first request.
  sdk_->Initialize(Setting(&KelvanePlugin::tapsellAppKey));
  platform::Services::toast();  // the toasts below must find the service in place
  SetReward();
  CacheVideo();
}

// The service is shared and may outlive this adapter, so the listener is taken off it here.
TapsellScript::~TapsellScript() { sdk_->SetRewardListener(nullptr); }

std::string TapsellScript::Setting(std::string KelvanePlugin::*field) const {
  KelvanePlugin* m = mediator_.get();
  return m ? m->*field : std::string();
}

void TapsellScript::SetReward() {
  sdk_->SetRewardListener([self = engine::Ref<TapsellScript>(this)](const platform::TapsellAdFinishedResult& result) {
    if (TapsellScript* adapter = self.get()) adapter->OnAdFinished(result);
  });
}

void TapsellScript::OnAdFinished(const platform::TapsellAdFinishedResult& result) {
  // A skipped video, or a full-screen ad, is no finished video.
  if (!result.completed || !result.rewarded) return;
  // Emptied before the mediator is told, so a show started from within TapsellEndVideo requests a
  // new video instead of reusing this id.
  ad = "";
  if (KelvanePlugin* m = mediator_.get()) m->TapsellEndVideo();
}

platform::TapsellShowOptions TapsellScript::Options(bool video) const {
  platform::TapsellShowOptions o;
  o.backDisabled = video;
  o.immersiveMode = false;
  KelvanePlugin* m = mediator_.get();
  o.rotationMode = m ? m->GetScreenRotation() : platform::TapsellRotationMode::Unlocked;
  o.showDialog = true;
  return o;
}

void TapsellScript::CacheVideo() {
  platform::TapsellRequestCallbacks cb;
  cb.onAdAvailable = [self = engine::Ref<TapsellScript>(this)](const platform::TapsellAd& available) {
    if (TapsellScript* adapter = self.get()) adapter->ad = available.id;
  };
  // No ad, error, no network and expiring leave the cache empty; the next show asks again.
  sdk_->RequestAd(Setting(&KelvanePlugin::tapsellVideoZoneId), true, std::move(cb));
}

// hasReward is read when the failure arrives, not when the video was requested.
void TapsellScript::ToastIfRewarded(const char* message) {
  KelvanePlugin* m = mediator_.get();
  if (m && m->hasReward) m->MakeToast(message, 1);
}

void TapsellScript::ShowAd() {
  const std::string zone = Setting(&KelvanePlugin::tapsellVideoZoneId);
  if (!ad.empty()) {
    sdk_->ShowAd(ad, zone, Options(true));
    return;
  }
  // Wraps a handler so that it runs only while the adapter lives. The generic argument lets one
  // wrapper serve callbacks that carry an ad and those that carry a string.
  auto with = [self = engine::Ref<TapsellScript>(this)](auto f) {
    return [self, f](const auto& arg) {
      if (TapsellScript* adapter = self.get()) f(*adapter, arg);
    };
  };
  platform::TapsellRequestCallbacks cb;
  // zone is captured by copy because the callback may run after ShowAd has returned.
  cb.onAdAvailable = with([zone](TapsellScript& self, const platform::TapsellAd& available) {
    self.ad = available.id;
    self.sdk_->ShowAd(self.ad, zone, self.Options(true));
  });
  cb.onNoAdAvailable = with([](TapsellScript& self, const std::string&) { self.ToastIfRewarded(kNoAd); });
  cb.onError = with([](TapsellScript& self, const std::string& error) {
    // Caps the logged text at 200 bytes; a shorter message is logged whole.
    engine::Debug::Log("Tapsell error: " + error.substr(0, 200));
    self.ToastIfRewarded(kError);
  });
  cb.onNoNetwork = with([](TapsellScript& self, const std::string&) { self.ToastIfRewarded(kNoNetwork); });
  cb.onExpiring = with([](TapsellScript& self, const platform::TapsellAd&) { self.ToastIfRewarded(kExpiring); });
  sdk_->RequestAd(zone, false, std::move(cb));
}

void TapsellScript::ShowFullScreenBannerAd() {
  const std::string zone = Setting(&KelvanePlugin::tapsellFullScreenBannerZoneId);
  platform::TapsellRequestCallbacks cb;
  // The same field as the video's: a later video show may find a full-screen ad's id in it.
  cb.onAdAvailable = [self = engine::Ref<TapsellScript>(this), zone](const platform::TapsellAd& available) {
    TapsellScript* adapter = self.get();
    if (!adapter) return;
    adapter->ad = available.id;
    adapter->sdk_->ShowAd(available.id, zone, adapter->Options(false));
  };
  // Failures of full-screen requests are silent.
  sdk_->RequestAd(zone, false, std::move(cb));
}

}  // namespace advertising
