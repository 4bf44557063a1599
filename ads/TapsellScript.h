#pragma once
// The adapter of the Tapsell network: caches one video at creation, plays videos and full-screen ads, and
// tells the mediator (KelvanePlugin::USE) of finished videos. Failures of a video asked for while showing
// end in a toast when the video was a rewarded one.
#include <memory>
#include <string>

#include "platform/adnetworks/TapsellSdk.h"

namespace advertising {

class TapsellScript {
 public:
  // Initialises the network with the mediator's key, registers the finished-ad listener, caches a video.
  TapsellScript();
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
  struct Life;
  void OnAdFinished(const platform::TapsellAdFinishedResult& result);
  void ToastIfRewarded(const char* message);
  platform::TapsellShowOptions Options(bool video) const;

  std::shared_ptr<platform::TapsellSdk> sdk_;
  std::shared_ptr<Life> life_;  // lets callbacks still on their way tell that this adapter is gone
};

}  // namespace advertising
