#pragma once
// The adapter of the Adivery network: prepares one rewarded video at creation, shows it when it is loaded,
// and reports a rewarded close to the mediator; an error of the video placement falls back to Deema.
#include <memory>

#include "engine/object/Ref.h"
#include "platform/adnetworks/AdiverySdk.h"

namespace advertising {

class KelvanePlugin;

class AdiveryScript {
 public:
  // Configures the network, prepares the rewarded video and subscribes to the network's events.
  // `mediator`: the live mediator, whose settings this adapter reads and which it tells of finished videos.
  explicit AdiveryScript(engine::Ref<KelvanePlugin> mediator);
  ~AdiveryScript();
  AdiveryScript(const AdiveryScript&) = delete;
  AdiveryScript& operator=(const AdiveryScript&) = delete;

  std::unique_ptr<platform::AdiveryBanner> bannerAd;  // built by LoadBanner

  void ShowVideo();
  void LoadFullScreen();
  void ShowFullScreenAd();
  void LoadBanner();
  void ShowBanner();
  void HideBanner();

  void OnError(platform::AdiverySdk& caller, const platform::AdiveryError& error);
  void OnRewardedClosed(platform::AdiverySdk& caller, const platform::AdiveryReward& reward);

 private:
  engine::Ref<KelvanePlugin> mediator_;  // reads empty once the mediator is gone: every call to it is skipped
  std::shared_ptr<platform::AdiverySdk> sdk_;
  // A show of the video placement has been asked for and has not ended: only its error falls back.
  bool videoOutstanding_ = false;
  int errorSubscription_ = 0;
  int closedSubscription_ = 0;
};

}  // namespace advertising
