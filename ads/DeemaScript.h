#pragma once
// The adapter of the Deema network: one video object built on the first play and reused, banners built anew
// on every show. A finished video, whatever its flag, is reported to the mediator; a video error falls back
// to Tapsell.
#include <memory>

#include "engine/object/Ref.h"
#include "platform/adnetworks/DeemaSdk.h"

namespace advertising {

class KelvanePlugin;

class DeemaScript {
 public:
  // `mediator`: the live mediator, whose settings this adapter reads and which its video callbacks tell.
  explicit DeemaScript(engine::Ref<KelvanePlugin> mediator);
  ~DeemaScript();
  DeemaScript(const DeemaScript&) = delete;
  DeemaScript& operator=(const DeemaScript&) = delete;

  std::unique_ptr<platform::DeemaVideo> video;
  std::unique_ptr<platform::DeemaBanner> banner;      // built by the last BannerShow
  std::unique_ptr<platform::DeemaBanner> fullScreen;  // built by the last ShowFullScreenBannerAd

  void PlayVideo();
  void BannerShow();
  void BannerHide();
  void ShowFullScreenBannerAd();

 private:
  engine::Ref<KelvanePlugin> mediator_;  // reads empty once the mediator is gone: every call to it is skipped
  std::shared_ptr<platform::DeemaSdk> sdk_;
};

}  // namespace advertising
