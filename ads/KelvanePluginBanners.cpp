// KelvanePlugin: the networks' banners.
#include "ads/AdiveryScript.h"
#include "ads/DeemaScript.h"
#include "ads/KelvanePlugin.h"
#include "ads/TapsellScript.h"

namespace advertising {

void KelvanePlugin::TapsellLoadBanner() {
  TapsellInit();
  tapsell->sdk().RequestBannerAd(tapsellBannerZoneId, platform::TapsellBannerType::Banner320x50, horizontalGravity,
                                 verticalGravity);
}

// Tapsell banners are shown and hidden by zone; the adapter exists once the network is in use.
void KelvanePlugin::TapsellShowBanner() {
  TapsellInit();
  tapsell->sdk().ShowBannerAd(tapsellBannerZoneId);
}

void KelvanePlugin::TapsellHideBanner() {
  TapsellInit();
  tapsell->sdk().HideBannerAd(tapsellBannerZoneId);
}

void KelvanePlugin::DeemaShowBanner() {
  DeemaInit();
  deema->BannerShow();
}

void KelvanePlugin::DeemaHideBanner() {
  DeemaInit();
  deema->BannerHide();
}

void KelvanePlugin::AdiveryShowBanner() {
  AdiveryInit();
  adivery->ShowBanner();
}

void KelvanePlugin::AdiveryHideBanner() {
  AdiveryInit();
  adivery->HideBanner();
}

}  // namespace advertising
