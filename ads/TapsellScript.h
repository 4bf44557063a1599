#pragma once
// The adapter of the Tapsell network: caches one video at creation, plays videos and full-screen ads, and
// tells the mediator of finished videos. Failures of a video asked for while showing end in a toast when the
// video was a rewarded one.
#include <memory>
#include <string>

#include "engine/object/Object.h"
#include "engine/object/Ref.h"
#include "platform/adnetworks/TapsellSdk.h"

namespace advertising {

class KelvanePlugin;

// An engine object, so that the network's callbacks hold a Ref to it and do nothing once it is gone.
class TapsellScript : public engine::Object {
 public:
  // Initialises the network with the mediator's key, registers the finished-ad listener, caches a video.
  // `mediator`: the live mediator, whose settings this adapter reads and which it tells of finished videos.
  explicit TapsellScript(engine::Ref<KelvanePlugin> mediator);
  ~TapsellScript();
  TapsellScript(const TapsellScript&) = delete;
  TapsellScript& operator=(const TapsellScript&) = delete;

  // The last ad the network made available, video or full-screen; "" when none.
  std::string ad;

  void SetReward();
  void CacheVideo();
  void ShowAd();
  void ShowFullScreenBannerAd();

  // The mediator asks the network for its banners itself.
  platform::TapsellSdk& sdk() { return *sdk_; }

 private:
  void OnAdFinished(const platform::TapsellAdFinishedResult& result);
  void ToastIfRewarded(const char* message);
  platform::TapsellShowOptions Options(bool video) const;
  std::string Setting(std::string KelvanePlugin::*field) const;

  engine::Ref<KelvanePlugin> mediator_;  // reads empty once the mediator is gone: every call to it is skipped
  std::shared_ptr<platform::TapsellSdk> sdk_;
};

}  // namespace advertising
