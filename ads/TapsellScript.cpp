#include "ads/TapsellScript.h"

#include "ads/KelvanePlugin.h"
#include "engine/core/Log.h"
#include "platform/Services.h"

namespace advertising {

struct TapsellScript::Life {
  TapsellScript* self;
};

namespace {
constexpr const char* kNoAd = "در حال حاضر تبلیغی وجود ندارد!";
constexpr const char* kError = "متاسفانه مشکلی در نمایش تبلیغ به وجود آمده است!";
constexpr const char* kNoNetwork = "متاسفانه مشکلی در اتصال به اینترنت وجود دارد!";
constexpr const char* kExpiring = "برای نمایش تبلیغ دوباره تلاش کنید!";

KelvanePlugin* Mediator() { return KelvanePlugin::USE.get().get(); }
std::string Setting(std::string KelvanePlugin::*field) {
  KelvanePlugin* m = Mediator();
  return m ? m->*field : std::string();
}
}  // namespace

TapsellScript::TapsellScript() : sdk_(platform::Services::tapsell()), life_(std::make_shared<Life>(Life{this})) {
  ad = "";
  sdk_->Initialize(Setting(&KelvanePlugin::tapsellAppKey));
  platform::Services::toast();  // the toasts below must find the service in place
  SetReward();
  CacheVideo();
}

TapsellScript::~TapsellScript() {
  life_->self = nullptr;
  sdk_->SetRewardListener(nullptr);
}

void TapsellScript::SetReward() {
  std::weak_ptr<Life> life = life_;
  sdk_->SetRewardListener([life](const platform::TapsellAdFinishedResult& result) {
    if (auto l = life.lock(); l && l->self) l->self->OnAdFinished(result);
  });
}

void TapsellScript::OnAdFinished(const platform::TapsellAdFinishedResult& result) {
  // A skipped video, or a full-screen ad, is no finished video.
  if (!result.completed || !result.rewarded) return;
  ad = "";
  if (KelvanePlugin* m = Mediator()) m->TapsellEndVideo();
}

platform::TapsellShowOptions TapsellScript::Options(bool video) const {
  platform::TapsellShowOptions o;
  o.backDisabled = video;
  o.immersiveMode = false;
  KelvanePlugin* m = Mediator();
  o.rotationMode = m ? m->GetScreenRotation() : platform::TapsellRotationMode::Unlocked;
  o.showDialog = true;
  return o;
}

void TapsellScript::CacheVideo() {
  std::weak_ptr<Life> life = life_;
  platform::TapsellRequestCallbacks cb;
  cb.onAdAvailable = [life](const platform::TapsellAd& available) {
    if (auto l = life.lock(); l && l->self) l->self->ad = available.id;
  };
  // No ad, error, no network and expiring leave the cache empty; the next show asks again.
  sdk_->RequestAd(Setting(&KelvanePlugin::tapsellVideoZoneId), true, std::move(cb));
}

void TapsellScript::ToastIfRewarded(const char* message) {
  KelvanePlugin* m = Mediator();
  if (m && m->hasReward) m->MakeToast(message, 1);
}

void TapsellScript::ShowAd() {
  const std::string zone = Setting(&KelvanePlugin::tapsellVideoZoneId);
  if (!ad.empty()) {
    sdk_->ShowAd(ad, zone, Options(true));
    return;
  }
  std::weak_ptr<Life> life = life_;
  auto with = [life](auto f) {
    return [life, f](const auto& arg) {
      if (auto l = life.lock(); l && l->self) f(*l->self, arg);
    };
  };
  platform::TapsellRequestCallbacks cb;
  cb.onAdAvailable = with([zone](TapsellScript& self, const platform::TapsellAd& available) {
    self.ad = available.id;
    self.sdk_->ShowAd(self.ad, zone, self.Options(true));
  });
  cb.onNoAdAvailable = with([](TapsellScript& self, const std::string&) { self.ToastIfRewarded(kNoAd); });
  cb.onError = with([](TapsellScript& self, const std::string& error) {
    engine::Debug::Log("Tapsell error: " + error.substr(0, 200));
    self.ToastIfRewarded(kError);
  });
  cb.onNoNetwork = with([](TapsellScript& self, const std::string&) { self.ToastIfRewarded(kNoNetwork); });
  cb.onExpiring = with([](TapsellScript& self, const platform::TapsellAd&) { self.ToastIfRewarded(kExpiring); });
  sdk_->RequestAd(zone, false, std::move(cb));
}

void TapsellScript::ShowFullScreenBannerAd() {
  const std::string zone = Setting(&KelvanePlugin::tapsellFullScreenBannerZoneId);
  std::weak_ptr<Life> life = life_;
  platform::TapsellRequestCallbacks cb;
  // The same field as the video's: a later video show may find a full-screen ad's id in it.
  cb.onAdAvailable = [life, zone](const platform::TapsellAd& available) {
    auto l = life.lock();
    if (!l || !l->self) return;
    l->self->ad = available.id;
    l->self->sdk_->ShowAd(available.id, zone, l->self->Options(false));
  };
  // Failures of full-screen requests are silent.
  sdk_->RequestAd(zone, false, std::move(cb));
}

}  // namespace advertising
