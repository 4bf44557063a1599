#pragma once
// The adapter of the Deema network: one video object built on the first play and reused, banners built anew
// on every show. A finished video, whatever its flag, is reported to the mediator; a video error falls back
// to Tapsell.
#include <memory>

#include "platform/adnetworks/DeemaSdk.h"

namespace advertising {

class DeemaScript {
 public:
  DeemaScript();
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
  std::shared_ptr<platform::DeemaSdk> sdk_;
};

}  // namespace advertising
